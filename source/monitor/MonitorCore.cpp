/*
 * Decodes Ambisonic input of order one to three for two ears and changes HRTF sets while the sound
 * goes on. In each block chooseBank picks the filters, prepareInput applies gain and yaw chunk by
 * chunk, the convolver writes the ears, and retireReplacedSet hands back a set the convolver has
 * left. The raw pointers playing and pending own their sets; the block code swaps them but leaves
 * freeing to reset, the destructor and the loader. Levels travel through a queue to
 * processMessage, where the editor's timer collects them.
 */
#include "MonitorCore.h"

#include "DynamicViewMessage.h"
#include "FileChoiceMessage.h"
#include "MathConstants.h"
#include "MonitorIdentity.h"
#include "ScaleGUISizes.h"
#include "SilenceFlags.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sys/stat.h>

using namespace VelmoraMonitor;

namespace {

using Velmora::kPi;

bool isFile(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// An angle in (-pi, pi].
double wrapped(double angle)
{
    // std::remainder gives a value from -pi to pi with both ends possible, so only the lower end
    // has to move: -180 degrees becomes 180, and 340 becomes -20.
    angle = std::remainder(angle, 2.0 * kPi);
    return angle <= -kPi ? angle + 2.0 * kPi : angle;
}

// The longest path a state trailer may name.
constexpr size_t kMaxPathBytes = 4096;

}  // namespace

MonitorCore::MonitorCore() : loader(MonitorIdentity::kSystemDefaultSet)
{
    pluginName = MonitorIdentity::kPluginName;
    shortPluginName = MonitorIdentity::kPluginName;
    vendorName = MonitorIdentity::kVendorName;
    vstFUID = MonitorIdentity::kClassID;
    vst3BundleID = MonitorIdentity::kVST3BundleID;
    latencySamples = kLatency;
    stateVersion = kStateVersion;
    rendersBypass = true;

    addSupportedIOCombination({formatAmbisonics1, formatStereo});
    addSupportedIOCombination({formatAmbisonics2, formatStereo});
    addSupportedIOCombination({formatAmbisonics3, formatStereo});

    auto* gainParameter =
        new PluginParameter(MonitorControlID::kGain, "Gain", "dB", ctDouble, -24.0, 12.0, 0.0, taperLinear, 1);
    addPluginParameter(gainParameter);
    auto* yawParameter =
        new PluginParameter(MonitorControlID::kYaw, "Yaw", "deg", ctDouble, -180.0, 180.0, 0.0, taperLinear, 1);
    addPluginParameter(yawParameter);
    addPluginParameter(new PluginParameter(MonitorControlID::kEqualiser, "Equaliser", "off,on", std::string("on")));
    addPluginParameter(new PluginParameter(MonitorControlID::kScaleGUI, kScaleGUIName, scaleGUISizeNames(),
                                           kScaleGUISizes[kScaleGUINormalIndex].name));
    // The editor's meters rise fast and fall over a third of a second; they read in dB.
    addPluginParameter(new PluginParameter(MonitorControlID::kLeftPeak, "Left peak", 0.0, 300.0, 0, meterCalLog));
    addPluginParameter(new PluginParameter(MonitorControlID::kRightPeak, "Right peak", 0.0, 300.0, 0, meterCalLog));
    addPluginParameter(new PluginParameter(MonitorControlID::kLeftRMS, "Left RMS", 0.0, 300.0, 0, meterCalLog));
    addPluginParameter(new PluginParameter(MonitorControlID::kRightRMS, "Right RMS", 0.0, 300.0, 0, meterCalLog));
    initPluginParameterArray();
}

MonitorCore::~MonitorCore()
{
    // The worker must be idle first, or it could push another set after the queue was emptied.
    // Retired sets are freed by the loader's own destructor.
    loader.waitIdle();
    loader.discardBuilt();
    delete pending;
    delete playing;
}

bool MonitorCore::initialize(PluginInfo& info)
{
    // The set inside the bundle, so that the plug-in works where libmysofa's data is missing.
    if (info.bundleFolderPath) {
        const std::string inBundle = std::string(info.bundleFolderPath) + "/" + MonitorIdentity::kBundleName +
                                     "/Contents/Resources/" + MonitorIdentity::kDefaultSetResource;
        // Without this file the loader keeps the system default it was constructed with. The path
        // is also registered with trustSetFile, so that buildFilterSet reads it without the child
        // process.
        if (isFile(inBundle)) {
            loader.setDefaultPath(inBundle);
            trustSetFile(inBundle);
        }
    }
    return true;
}

bool MonitorCore::acceptsInputChannelCount(uint32_t channels) const
{
    // A full mix of order n has (n + 1)^2 channels: 4, 9 or 16.
    return channels == 4 || channels == 9 || channels == 16;
}

int MonitorCore::orderOfChannels(uint32_t channels)
{
    // Counts in between round down, so 10 channels decode as order 2. Fewer than 4 still give
    // order 1, and prepareInput fills the absent channels with silence.
    return channels >= 16 ? 3 : channels >= 9 ? 2 : 1;
}

bool MonitorCore::reset(ResetInfo& resetInfo)
{
    sampleRate = resetInfo.sampleRate;
    bitDepth = resetInfo.bitDepth;
    // A one-pole glide: each sample covers this fraction of the remaining distance, so after
    // kGlideMs milliseconds about 37 % (1/e) of a jump is left, at any sample rate.
    glideCoefficient = 1.0 - std::exp(-1000.0 / (kGlideMs * sampleRate));

    // Processing is stopped: the sets can change hands here. The newest finished one plays.
    loader.waitIdle();
    // Sets come out oldest first, and each one replaces the pending one. With A and B waiting, A
    // becomes pending, is deleted when B comes out, and B plays.
    for (FilterSet* set = loader.takeBuilt(); set; set = loader.takeBuilt()) {
        delete pending;
        pending = set;
    }
    if (pending) {
        delete playing;
        playing = pending;
        pending = nullptr;
    }
    loader.collect();
    if (!playing || playing->sampleRate != sampleRate) {
        const std::string path = loader.savedPath();
        // Asked for as a saved state, so that a named file that cannot be used falls back to the
        // default set and its name stays in the state.
        std::unique_ptr<FilterSet> set = loader.buildNow(path, sampleRate, HrtfLoader::Reason::savedState);
        if (set || !playing) {
            delete playing;
            playing = set.release();
        }
    }

    // Gain and yaw start at their targets, so that playback does not begin with a glide from old
    // values.
    gain = std::pow(10.0, getPIParamValueDouble(MonitorControlID::kGain) / 20.0);
    yaw = getPIParamValueDouble(MonitorControlID::kYaw) * kPi / 180.0;
    const bool equalised = getPIParamValueDouble(MonitorControlID::kEqualiser) >= 0.5;
    // Order 3 is provisional, since the channel count is known only once a block arrives.
    // freshStart makes chooseBank reset the convolver again with the order of that block.
    convolver.reset(playing && playing->sampleRate == sampleRate ? &playing->bank(3, equalised) : nullptr);
    std::fill(std::begin(bypassLine), std::end(bypassLine), 0.0f);
    bypassAt = 0;
    bypassMix = 0.0f;
    freshStart = true;
    return PluginBase::reset(resetInfo);
}

void MonitorCore::requestHrtfSet(const std::string& path)
{
    // Returns at once. The set is built at the current rate and reaches the sound through
    // chooseBank in a later block; if it fails, the saved path and the playing set stay as they
    // are.
    loader.request(path, sampleRate, HrtfLoader::Reason::userChoice);
}

std::string MonitorCore::saveStateTrailer() const
{
    // The trailer is the path's length in four bytes, lowest first, then its bytes without a
    // terminator. A path of 300 bytes (0x12C) starts with 2C 01 00 00; an empty path, meaning the
    // default set, gives four zero bytes.
    const std::string path = loader.savedPath();
    std::string trailer(4, '\0');
    const auto length = static_cast<uint32_t>(path.size());
    for (int i = 0; i < 4; ++i)
        trailer[static_cast<size_t>(i)] = static_cast<char>((length >> (8 * i)) & 0xFF);
    return trailer + path;
}

bool MonitorCore::loadStateTrailer(const std::string& trailer)
{
    if (trailer.size() < 4)
        return false;
    uint32_t length = 0;
    // The cast to unsigned char matters where char is signed: a byte of 0x80 or more would
    // otherwise extend its sign into the higher bytes of the length.
    for (int i = 0; i < 4; ++i)
        length |= static_cast<uint32_t>(static_cast<unsigned char>(trailer[static_cast<size_t>(i)])) << (8 * i);
    // The length must account for the whole trailer, so a truncated one and one with extra bytes
    // are both refused, before the path is used.
    if (length > kMaxPathBytes || trailer.size() != 4 + static_cast<size_t>(length))
        return false;
    const std::string path = trailer.substr(4);
    // C calls such as stat end the path at its first null byte, so a name with one inside would
    // stand for a different file than the one saved.
    if (path.find('\0') != std::string::npos)
        return false;
    // A state that names the path already saved starts no build while a set is held; before any
    // set exists the request goes to the loader.
    if (path == loader.savedPath() && (playing || pending))
        return true;
    loader.request(path, sampleRate, HrtfLoader::Reason::savedState);
    return true;
}

void MonitorCore::chooseBank(int order, bool equalised)
{
    // One change at a time: while a set is pending, later finished ones wait in the loader's
    // queue.
    if (!pending) {
        pending = loader.takeBuilt();
        if (pending && pending->sampleRate != sampleRate) {
            // Built for a rate no longer in use (reset builds the right one); handed back.
            if (!loader.retire(pending))
                return;  // kept for the next block
            pending = nullptr;
        }
    }
    // The pending set is asked for as soon as it is taken, but playing stays alive because the
    // convolver may still be fading out of its bank. A change of order or equaliser only picks
    // another bank of the same set, with nothing to build.
    const FilterSet* wanted = pending ? pending : playing;
    const FilterBank* bank = wanted ? &wanted->bank(order, equalised) : nullptr;
    // The first block after a reset plays its bank from the start: there is nothing to fade from.
    if (freshStart)
        convolver.reset(bank);
    else
        convolver.request(bank);
    freshStart = false;
}

void MonitorCore::retireReplacedSet(int order, bool equalised)
{
    // Banks are compared by address, with the same order and equaliser that chooseBank used for
    // this block. Until the convolver has settled on the new bank, the old set may still be read
    // and must not be given away.
    if (!pending || !convolver.settledOn(&pending->bank(order, equalised)))
        return;
    if (playing && !loader.retire(playing))
        return;  // the queue is full: next block
    // Reached only when the old set is in the retire queue or there was none; from then on the
    // loader frees it, away from the audio thread.
    playing = pending;
    pending = nullptr;
}

void MonitorCore::prepareInput(const ProcessBufferInfo& info, uint32_t offset, int frames)
{
    const double gainTarget = std::pow(10.0, getPIParamValueDouble(MonitorControlID::kGain) / 20.0);
    const double yawTarget = getPIParamValueDouble(MonitorControlID::kYaw) * kPi / 180.0;

    const float* in[kSectoralChannels];
    for (int slot = 0; slot < kSectoralChannels; ++slot) {
        const auto acn = static_cast<uint32_t>(kSectoralAcn[slot]);
        // Absent channels become null and read as zero below. With 4 input channels, slots 0 to 2
        // (ACN 0, 1 and 3) are fed, and those for ACN 4, 8, 9 and 15 are silent.
        in[slot] = info.inputs && acn < info.numInputChannels && info.inputs[acn] ? info.inputs[acn] + offset : nullptr;
    }

    // An exact comparison works because the glides below end by assigning the target itself. With
    // both settled, the sines and cosines are computed once per call instead of once per sample.
    const bool still = gain == gainTarget && yaw == yawTarget;
    double c[kMaxOrder + 1] = {1.0}, s[kMaxOrder + 1] = {0.0};
    auto turn = [&](double angle) {
        c[1] = std::cos(angle);
        s[1] = std::sin(angle);
        for (int n = 2; n <= kMaxOrder; ++n) {
            // The angle addition formulas build the cosine and sine of n times the angle from
            // those of the angle itself, which saves trigonometric calls while the yaw glides. For
            // 90 degrees, c[1] = 0 and s[1] = 1 give c[2] = -1 and s[2] = 0, then c[3] = 0 and
            // s[3] = -1.
            c[n] = c[n - 1] * c[1] - s[n - 1] * s[1];
            s[n] = s[n - 1] * c[1] + c[n - 1] * s[1];
        }
    };
    turn(yaw);
    for (int i = 0; i < frames; ++i) {
        if (!still) {
            gain += (gainTarget - gain) * glideCoefficient;
            // The glide only approaches its target, so the last tiny step is a jump; otherwise
            // still would stay false long after the change could be heard.
            if (std::fabs(gainTarget - gain) < 1e-7)
                gain = gainTarget;
            // The wrapped difference takes the short way round: from 170 to -170 degrees the raw
            // difference is -340, the step 20.
            const double step = wrapped(yawTarget - yaw);
            // At the end the target is stored unwrapped, since wrapped never returns -pi, and a
            // target of -180 degrees would otherwise never compare equal.
            yaw = std::fabs(step) < 1e-7 ? yawTarget : wrapped(yaw + step * glideCoefficient);
            turn(yaw);
        }
        const auto g = static_cast<float>(gain);
        sectoral[0][i] = in[0] ? g * in[0][i] : 0.0f;
        for (int n = 1; n <= kMaxOrder; ++n) {
            const float sine = in[2 * n - 1] ? in[2 * n - 1][i] : 0.0f;
            const float cosine = in[2 * n] ? in[2 * n][i] : 0.0f;
            const auto cn = static_cast<float>(c[n]), sn = static_cast<float>(s[n]);
            // Rotates each order's pair by n times the yaw, against the head's turn: a source at
            // 90 degrees (cosine 0, sine 1) with a yaw of 90 degrees comes out as cosine 1, sine
            // 0, straight ahead. W has no direction and gets only the gain.
            sectoral[2 * n][i] = g * (cosine * cn + sine * sn);
            sectoral[2 * n - 1][i] = g * (sine * cn - cosine * sn);
        }
    }
}

bool MonitorCore::processAudioBuffers(ProcessBufferInfo& info)
{
    const int order = orderOfChannels(info.numInputChannels);
    const bool equalised = getPIParamValueDouble(MonitorControlID::kEqualiser) >= 0.5;
    // Comes before the chunks, so that the whole block asks for one bank, the same one
    // retireReplacedSet checks at the end.
    chooseBank(order, equalised);

    const uint32_t outputs = info.outputs ? std::min(info.numOutputChannels, kMaxChannelsPerBus) : 0;
    float* left = outputs > 0 ? info.outputs[0] : nullptr;
    float* right = outputs > 1 ? info.outputs[1] : nullptr;
    const float* w = info.inputs && info.numInputChannels > 0 ? info.inputs[0] : nullptr;

    const float bypassTarget = info.bypassed ? 1.0f : 0.0f;
    for (uint32_t done = 0; done < info.numFrames;) {
        const int frames = static_cast<int>(std::min<uint32_t>(info.numFrames - done, kChunk));
        prepareInput(info, done, frames);
        // W delayed by the latency, read before the outputs (which may be the same buffers) are
        // written; the decoding goes on while bypassed, so that either can fade into the other.
        for (int i = 0; i < frames; ++i) {
            // Reading a slot before overwriting it makes the ring a delay of exactly kLatency
            // samples, the time bypassAt takes to come round to it again. It is fed whether
            // bypassed or not, so a fade can start at any moment.
            delayedW[i] = bypassLine[bypassAt];
            bypassLine[bypassAt] = w ? w[done + static_cast<uint32_t>(i)] : 0.0f;
            bypassAt = bypassAt + 1 == kLatency ? 0 : bypassAt + 1;
        }
        // An ear without an output buffer is decoded into a spare one, so the convolver has two
        // places to write whatever the host connects.
        float* l = left ? left + done : spareLeft;
        float* r = right ? right + done : spareRight;
        const float* slots[kSectoralChannels];
        for (int slot = 0; slot < kSectoralChannels; ++slot)
            slots[slot] = sectoral[slot];
        convolver.process(slots, l, r, frames);
        // Skipped only when not bypassed and no fade is left to finish. The mix is a member, so a
        // fade carries on across chunks and blocks.
        if (bypassMix != 0.0f || bypassTarget != 0.0f) {
            const float step = 1.0f / kBypassFadeFrames;
            for (int i = 0; i < frames; ++i) {
                // Clamping to the target makes the linear fade land on exactly 0 or 1, which the
                // comparisons here rely on.
                bypassMix = bypassTarget > bypassMix ? std::min(bypassTarget, bypassMix + step)
                                                     : std::max(bypassTarget, bypassMix - step);
                // At a full mix the delayed W is copied rather than weighted: 0 times a NaN or an
                // infinity from the decoder would still be a NaN.
                l[i] = bypassMix == 1.0f ? delayedW[i] : (1.0f - bypassMix) * l[i] + bypassMix * delayedW[i];
                r[i] = bypassMix == 1.0f ? delayedW[i] : (1.0f - bypassMix) * r[i] + bypassMix * delayedW[i];
            }
        }
        done += static_cast<uint32_t>(frames);
    }
    // Outputs beyond the two ears carry silence.
    for (uint32_t c = 2; c < outputs; ++c)
        if (info.outputs[c])
            std::memset(info.outputs[c], 0, sizeof(float) * info.numFrames);

    // After the last chunk, when the convolver has finished with its banks for this block.
    retireReplacedSet(order, equalised);
    if (info.bypassed)
        meterOutput(nullptr, nullptr, 0);
    else
        meterOutput(left, right, info.numFrames);
    info.outputSilenceFlags = SilenceFlags::ofChannels(info.outputs, outputs, info.numFrames);
    if (info.hostInfo) {
        info.hostInfo->absoluteFrameIndex += info.numFrames;
        info.hostInfo->absoluteTime += info.numFrames * getSamplePeriod();
    }
    return true;
}

// Null ears with 0 frames, as passed while bypassed, give levels of zero. The meter parameters
// hold just the latest block; the queue keeps the blocks between two editor ticks apart.
void MonitorCore::meterOutput(const float* left, const float* right, uint32_t frames)
{
    const float* ears[2] = {left, right};
    const int32_t peaks[2] = {MonitorControlID::kLeftPeak, MonitorControlID::kRightPeak};
    const int32_t rms[2] = {MonitorControlID::kLeftRMS, MonitorControlID::kRightRMS};
    BlockLevels block{};
    for (int ear = 0; ear < 2; ++ear) {
        float peak = 0.0f;
        double sum = 0.0;
        if (const float* x = ears[ear]) {
            for (uint32_t i = 0; i < frames; ++i) {
                peak = std::max(peak, std::fabs(x[i]));
                sum += static_cast<double>(x[i]) * x[i];
            }
        }
        // A NaN would stay on the meter: it reads as silence.
        if (!(peak == peak))
            peak = 0.0f, sum = 0.0;
        block.peak[ear] = std::min(peak, 1.0f);
        // Without frames there is nothing to divide by. A full-scale sine over whole periods reads
        // a peak of 1 and an RMS of about 0.707.
        block.rms[ear] = frames > 0 ? std::min(static_cast<float>(std::sqrt(sum / frames)), 1.0f) : 0.0f;
        if (PluginParameter* meter = getPluginParameterByID(peaks[ear]))
            meter->controlValue.store(block.peak[ear]);
        if (PluginParameter* meter = getPluginParameterByID(rms[ear]))
            meter->controlValue.store(block.rms[ear]);
    }
    levels.push(block);  // dropped while no editor takes them and the queue is full
}

// Serves the levels gathered at the last editor tick, as the meters' parameters would miss a peak
// from an earlier block. False means the control is not one of the meters.
bool MonitorCore::readMeterForEditor(int32_t controlID, double& normalizedValue) const
{
    switch (controlID) {
    case MonitorControlID::kLeftPeak:
        normalizedValue = editorPeak[0];
        return true;
    case MonitorControlID::kRightPeak:
        normalizedValue = editorPeak[1];
        return true;
    case MonitorControlID::kLeftRMS:
        normalizedValue = editorRMS[0];
        return true;
    case MonitorControlID::kRightRMS:
        normalizedValue = editorRMS[1];
        return true;
    default:
        return false;
    }
}

bool MonitorCore::processMessage(MessageInfo& info)
{
    switch (info.message) {
    case kCustomViewAdded:
        if (info.inString == kSetNameView) {
            setNameView = static_cast<ICustomView*>(info.inData);
            // Makes the next tick fill the new view even when the status itself has not changed
            // since.
            statusShown = false;
        } else if (info.inString == kSetChooserView && info.inData) {
            FileChoiceMessage choice;
            choice.title = "Choose an HRTF set (SOFA file)";
            // The lambda captures this, so the view must not call it once the core is gone.
            choice.fileChosen = [this](const std::string& path) { requestHrtfSet(path); };
            static_cast<ICustomView*>(info.inData)->sendMessage(&choice);
        }
        return true;
    case kCustomViewRemoved:
        // Other custom views come and go too; only the removal of this one clears the pointer,
        // which the timer would otherwise go on using.
        if (info.inData == setNameView)
            setNameView = nullptr;
        return true;
    case kGUIOpened:
    case kGUITimer: {
        // An editor that opens shows what plays from now on, not what played while none was open.
        if (info.message == kGUIOpened)
            for (BlockLevels stale{}; levels.pop(stale);) {
            }
        // The blocks since the last tick: their loudest peak, and their RMS together.
        float peak[2] = {0.0f, 0.0f};
        double power[2] = {0.0, 0.0};
        int blocks = 0;
        for (BlockLevels block{}; levels.pop(block); ++blocks) {
            for (int ear = 0; ear < 2; ++ear) {
                peak[ear] = std::max(peak[ear], block.peak[ear]);
                // RMS values combine as powers: blocks of 0.3 and 0.4 give sqrt((0.09 + 0.16) /
                // 2), about 0.354. Each block weighs the same, whatever its length.
                power[ear] += static_cast<double>(block.rms[ear]) * block.rms[ear];
            }
        }
        // A tick without new blocks leaves the previous levels standing.
        if (blocks > 0) {
            for (int ear = 0; ear < 2; ++ear) {
                editorPeak[ear] = peak[ear];
                editorRMS[ear] = static_cast<float>(std::sqrt(power[ear] / blocks));
            }
        }
        if (setNameView) {
            // The serial is read before the text. If the status changes in between, newer text is
            // shown under an older serial, and the next tick simply shows it again; the other way
            // round, the change could be missed.
            const unsigned serial = loader.statusSerial();
            if (!statusShown || serial != shownStatus) {
                DynamicViewMessage message;
                message.messageCode = DynamicViewMessage::kReplaceLabelText;
                message.labelText = loader.status();
                setNameView->sendMessage(&message);
                setNameView->updateView();
                shownStatus = serial;
                statusShown = true;
            }
        }
        return true;
    }
    default:
        return false;
    }
}

bool MonitorCore::processAudioFrame(ProcessFrameInfo&) { return false; }

bool MonitorCore::updatePluginParameter(int32_t controlID, double controlValue, ParameterUpdateInfo&)
{
    // Only stores the value. Gain and yaw glide to it from the next chunk, and the equaliser is
    // read at the start of the next block, so nothing has to be recomputed here or in
    // postUpdatePluginParameter.
    setPIParamValue(controlID, controlValue);
    return true;
}

bool MonitorCore::updatePluginParameterNormalized(int32_t controlID, double normalizedValue,
                                                  ParameterUpdateInfo& paramInfo)
{
    setPIParamValueNormalized(controlID, normalizedValue, paramInfo.applyTaper);
    return true;
}

bool MonitorCore::postUpdatePluginParameter(int32_t, double, ParameterUpdateInfo&) { return false; }
bool MonitorCore::preProcessAudioBuffers(ProcessBufferInfo&) { return true; }
bool MonitorCore::postProcessAudioBuffers(ProcessBufferInfo&) { return true; }
