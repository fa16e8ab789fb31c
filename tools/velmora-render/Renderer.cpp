#include "Renderer.h"

#include "AmbisonicFileWriter.h"
#include "CircularHarmonics.h"
#include "DirectionMap.h"
#include "DirectionPlot.h"
#include "HeadphoneOutput.h"
#include "HrtfSet.h"
#include "KeyframeFile.h"
#include "LoudnessBehind.h"
#include "LoudnessMeter.h"
#include "MonoSourceReader.h"
#include "OutputFormat.h"
#include "PendingFile.h"
#include "PositionPath.h"
#include "RenderFiles.h"
#include "RenderError.h"
#include "RenderThreads.h"
#include "WriteBehind.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <sys/stat.h>

namespace VelmoraRender {

namespace {

using Clock = std::chrono::steady_clock;

// Adds the time between its construction and the end of its scope to a running total, also when an
// exception leaves the scope. The bare braces in the functions below therefore decide what each
// timing counts; moving a statement across one moves its cost to another entry.
class Stopwatch {
public:
    explicit Stopwatch(double& total) : total_(total), start_(Clock::now()) {}
    ~Stopwatch() { total_ += std::chrono::duration<double>(Clock::now() - start_).count(); }

private:
    double& total_;
    Clock::time_point start_;
};

// Planar float channels of a fixed length, with the pointer array the encoders take. The
// channels lie one cache line more than their length apart: at a power-of-two distance all
// sixteen would fall into the same cache sets, and the frame-by-frame interleaving that reads
// them side by side would run four times slower.
class ChannelBuffers {
public:
    // Channel c starts at c * (frames + 16): with 8192 frames, channel 1 begins at float 8208. The
    // pointers stay valid because data_ is never resized. Pass the object by reference, since the
    // pointers of a copy would still aim at the original's data_.
    ChannelBuffers(int channels, int frames)
        : data_(static_cast<std::size_t>(channels) * (frames + kPadding), 0.0f), pointers_(channels), shifted_(channels)
    {
        for (int c = 0; c < channels; ++c)
            pointers_[c] = data_.data() + static_cast<std::size_t>(c) * (frames + kPadding);
    }
    // The channels from frame `offset` on.
    float* const* at(int offset)
    {
        // Every call rewrites the same shifted_ array, so a result obtained earlier moves to the
        // new offset too; use each one before asking for the next.
        for (std::size_t c = 0; c < shifted_.size(); ++c)
            shifted_[c] = pointers_[c] + offset;
        return shifted_.data();
    }
    float* channel(int c) { return pointers_[c]; }
    const float* const* all() const { return pointers_.data(); }

private:
    static constexpr int kPadding = 16;  // floats: one 64-byte cache line
    std::vector<float> data_;
    std::vector<float*> pointers_;
    std::vector<float*> shifted_;
};

// A keyframe file is read right here, so an error in it surfaces from openSources(), before
// render() has opened any output.
PositionPath pathOf(const PositionRequest& request)
{
    switch (request.kind) {
    case PositionRequest::Kind::none:
        return {};
    case PositionRequest::Kind::fixed:
        return PositionPath::fixed({request.x, request.y});
    case PositionRequest::Kind::keyframes:
        return PositionPath::keyframes(readKeyframeFile(request.keyframeFile));
    case PositionRequest::Kind::orbit:
        return PositionPath::orbit(request.orbitSeconds, request.orbitRadius);
    }
    // Reached only by a value outside the enumeration, as each named kind returns above.
    return {};
}

std::string fixed3(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", value);
    return text;
}

bool isRegularFile(const std::string& path)
{
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

void warn(const RenderHooks& hooks, const std::string& text)
{
    // The hook is optional, and calling an empty std::function would throw std::bad_function_call.
    if (hooks.warning)
        hooks.warning(text);
}

std::vector<std::uint8_t> readStateFile(const std::string& path)
{
    // A state blob is tens of bytes; anything far larger is not one.
    constexpr std::uintmax_t kLargest = 1 << 20;
    // The error_code overload keeps a missing file from throwing filesystem_error, which the
    // command would report as an internal error instead of badState.
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error)
        throw RenderError(ExitCode::badState, "cannot read state file " + path + ": " + error.message());
    // Checked before reading, so a file above 1 MiB named by mistake is never loaded into memory.
    if (size > kLargest)
        throw RenderError(ExitCode::badState, "state file " + path + " is too large to be a plug-in state");
    std::ifstream file(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // A failed open sets failbit, which makes good() and eof() both false. The iterators read the
    // stream buffer directly and leave the stream's flags alone, so a normal read still finds
    // good() true. An empty file passes and gives an empty vector, which render() still hands to
    // setState().
    if (!file.good() && !file.eof())
        throw RenderError(ExitCode::badState, "cannot read state file " + path);
    return bytes;
}

struct Source {
    std::unique_ptr<MonoSourceReader> reader;
    PositionPath path;
    float gain = 1.0f;
    std::unique_ptr<BlockEncoder> encoder;
    std::vector<float> samples;  // the current chunk, with the gain
};

std::vector<Source> openSources(const RenderOptions& options, int chunk)
{
    std::vector<Source> sources(options.sources.size());
    for (std::size_t i = 0; i < sources.size(); ++i) {
        const SourceRequest& request = options.sources[i];
        Source& source = sources[i];
        source.path = pathOf(request.position);
        source.reader = std::make_unique<MonoSourceReader>(request.file, request.pick, chunk);
        source.gain = static_cast<float>(std::pow(10.0, request.gainDb / 20.0));
        if (!std::isfinite(source.gain)) {
            std::ostringstream message;
            message << "a gain of " << request.gainDb << " dB on " << request.file
                    << " is beyond what a float sample can hold: the output would not be finite";
            throw RenderError(ExitCode::outputNotFinite, message.str());
        }
        source.samples.assign(chunk, 0.0f);
        const MonoSourceReader& first = *sources.front().reader;
        if (source.reader->sampleRate() != first.sampleRate())
            throw RenderError(ExitCode::sampleRateMismatch,
                              request.file + " runs at " + std::to_string(source.reader->sampleRate()) + " Hz but " +
                                  first.path() + " at " + std::to_string(first.sampleRate()) +
                                  " Hz; the sources of a scene need one sample rate");
    }
    return sources;
}

void warnOfTruncatedInputs(const std::vector<Source>& sources, const RenderHooks& hooks)
{
    for (const Source& source : sources) {
        const MonoSourceReader& reader = *source.reader;
        // Meaningful only once the main loop has ended: before that, framesRead() falls short of
        // the header's promise for intact files as well.
        if (reader.promisedFrames() <= reader.framesRead())
            continue;
        const double rate = reader.sampleRate();
        warn(hooks, reader.path() + " is truncated: its header promises " + std::to_string(reader.promisedFrames()) +
                        " frames (" + fixed3(static_cast<double>(reader.promisedFrames()) / rate) +
                        " s) but it holds " + std::to_string(reader.framesRead()) + " (" +
                        fixed3(static_cast<double>(reader.framesRead()) / rate) + " s); only those are rendered");
    }
}

void warnOfNonFiniteInputs(const std::vector<Source>& sources, const RenderHooks& hooks)
{
    for (const Source& source : sources) {
        const NonFiniteSamples& bad = source.reader->nonFinite();
        if (bad.count == 0)
            continue;
        warn(hooks, source.reader->path() + ": " + std::to_string(bad.count) +
                        (bad.count == 1 ? " sample was" : " samples were") +
                        " not finite (NaN or infinite) and went in as 0; the first at frame " +
                        std::to_string(bad.firstFrame) + " (" + fixed3(static_cast<double>(bad.firstFrame) / source.reader->sampleRate()) +
                        " s) of channel " + std::to_string(bad.firstChannel));
    }
}

// The first sample of the chunk that the file would get as infinite or NaN, reported as the
// error it is. The samples are made as interleaveForFile makes them.
[[noreturn]] void failNotFinite(const OutputLayout& layout, const float* const* acn, int frames,
                                std::int64_t firstFrame, double rate)
{
    // Frames form the outer loop, so the earliest moment is reported, and within one frame the
    // first channel in file order. The product with the layout's gain is tested because a finite
    // mix sample can still overflow when scaled.
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < layout.channels; ++c)
            if (!std::isfinite(acn[layout.sourceChannel[c]][i] * layout.gain[c]))
                throw RenderError(ExitCode::outputNotFinite,
                                  std::string("the output would not be finite: channel ") +
                                      (layout.convention == "FuMa" ? "" : "ACN ") + layout.names[c] + " at " +
                                      fixed3(static_cast<double>(firstFrame + i) / rate) +
                                      " s is infinite or NaN (a float sample holds at most 3.4e38); lower the gain");
    // Covers a chunk the meter rejected although the scan found no such sample; a [[noreturn]]
    // function must not fall off its end.
    throw RenderError(ExitCode::outputNotFinite, "the output would not be finite; lower the gain");
}

void setPositionAt(Source& source, double seconds)
{
    // Without a path no position is sent, and the encoder keeps the one it has.
    if (source.path.isSet()) {
        const Position p = limitToEncoderCircle(source.path.at(seconds));
        source.encoder->setPosition(p.x, p.y);
    }
}

// Runs every encoder on exactly kSettlingFrames of silence at its first position (exactly, so
// that the block size changes no sample).
void settle(std::vector<Source>& sources, ChannelBuffers& scratch, int block)
{
    // One block of zeros serves every call. A block of 512 takes 24 calls; a block of 5000 takes
    // 5000, 5000 and then 2288 frames, which again makes 12288. The encoded silence lands in
    // scratch and is discarded.
    const std::vector<float> silence(block, 0.0f);
    for (Source& source : sources) {
        setPositionAt(source, 0.0);
        for (int done = 0; done < kSettlingFrames; done += block)
            source.encoder->process(silence.data(), scratch.at(0), std::min(block, kSettlingFrames - done));
    }
}

// The signals whose loudness is measured: each source as read (unless W stands for it), then W of
// the mix, one channel each, then the headphone pair with its true peak.
std::vector<MeasuredSignal> measuredSignals(std::size_t sources, bool headphones)
{
    std::vector<MeasuredSignal> signals(sources + 1);
    if (headphones)
        signals.push_back({2, true});
    return signals;
}

// Reads the next chunk of every source into its loudness slot (the source as read; the single
// source that W stands for into W's), and from there with the gain into the samples the encoder
// takes (zeros after its end); returns the frames of the longest, 0 when all have ended.
int readChunk(std::vector<Source>& sources, int chunk, LoudnessBehind& loudness, bool sourceAsW, RenderTimings& time)
{
    Stopwatch watch(time.read);
    int frames = 0;
    for (std::size_t s = 0; s < sources.size(); ++s) {
        Source& source = sources[s];
        // With W standing for the source, W's slot is signal 0.
        float* asRead = loudness.slot(static_cast<int>(s), 0);
        const int got = source.reader->read(asRead, chunk);
        if (!sourceAsW)
            loudness.setFrames(static_cast<int>(s), got);
        if (source.gain != 1.0f) {
            for (int i = 0; i < got; ++i)
                source.samples[i] = asRead[i] * source.gain;
        } else {
            std::copy(asRead, asRead + got, source.samples.begin());
        }
        std::fill(source.samples.begin() + got, source.samples.end(), 0.0f);
        frames = std::max(frames, got);
    }
    return frames;
}

// Encodes one chunk block by block, each source with its position at the block's start, into
// the mix: the first source writes it, the others are added.
void encodeChunk(std::vector<Source>& sources, int frames, std::int64_t firstFrame, double rate, int block,
                 ChannelBuffers& mix, ChannelBuffers& scratch, int channels, RenderTimings& time)
{
    for (int offset = 0; offset < frames; offset += block) {
        const int n = std::min(block, frames - offset);
        // Derived from the absolute frame each time, so rounding does not build up over a long
        // render. At 48000 Hz, firstFrame 8192 and offset 512 give 8704 / 48000, about 0.181 s.
        const double seconds = static_cast<double>(firstFrame + offset) / rate;
        for (std::size_t s = 0; s < sources.size(); ++s) {
            Source& source = sources[s];
            {
                Stopwatch watch(time.encode);
                setPositionAt(source, seconds);
                // The first source needs no cleared mix, because it overwrites the block in place.
                // The others go to the start of scratch, which is just one block long; this is why
                // the sum below offsets the mix pointer and not the scratch one.
                source.encoder->process(source.samples.data() + offset, s == 0 ? mix.at(offset) : scratch.at(0), n);
            }
            if (s == 0)
                continue;
            Stopwatch watch(time.mix);
            for (int c = 0; c < channels; ++c) {
                float* sum = mix.channel(c) + offset;
                const float* add = scratch.channel(c);
                for (int i = 0; i < n; ++i)
                    sum[i] += add[i];
            }
        }
    }
}

// Needs a report whose layout, loudness and channel levels are already filled in. The result only
// points to the map, so the map must outlive it; sources and options.sources must have the same
// order, since names and paths are matched by index.
PlotContent plotContent(const RenderOptions& options, const RenderReport& report, const std::vector<Source>& sources,
                        const DirectionMap& map)
{
    PlotContent content;
    content.seconds = static_cast<double>(report.frames) / report.sampleRate;
    char title[256];
    // snprintf cuts a title that outgrows the buffer, as with a very long file name. The headphone
    // part is appended to the std::string afterwards and is not subject to that limit.
    std::snprintf(title, sizeof title, "%s: order %d %s, %d Hz, %.2f s, %d source%s; W %s",
                  std::filesystem::path(options.output).filename().c_str(), options.order,
                  report.layout.convention.c_str(), report.sampleRate, content.seconds, report.sources,
                  report.sources == 1 ? "" : "s", loudnessText(report.loudness.w).c_str());
    content.title = title;
    if (report.loudness.headphones)
        content.title += ", headphones " + loudnessText(report.loudness.headphonesLufs) + " (true peak " +
                         truePeakText(report.loudness.headphonesTruePeak) + ")";
    content.map = &map;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        const std::string name = std::filesystem::path(options.sources[i].file).filename().string();
        content.paths.push_back(
            {sources[i].path, sources.size() == 1 ? "requested path" : "source " + std::to_string(i + 1) + ": " + name});
    }
    content.convention = report.layout.convention;
    for (int c = 0; c < report.layout.channels; ++c)
        content.bars.push_back({report.layout.names[c], toDecibels(report.channelLevels[c].rms)});
    return content;
}

// One render, step by step: prepare() opens every input and output and makes the encoders,
// encode() runs the chunks through them into the file, complete() finishes the outputs, gathers
// the report and gives the outputs their names. Members that a later step makes are optional;
// their order is the order of destruction in reverse: the write-behind thread stops before the
// writer and its output close.
class RenderRun {
public:
    RenderRun(const RenderOptions& options, const EncoderFactory& factory, const RenderHooks& hooks)
        : options_(options), factory_(factory), hooks_(hooks), time_(report_.timings)
    {
    }

    RenderReport run()
    {
        const Clock::time_point started = Clock::now();
        prepare();
        encode();
        complete();
        time_.total = std::chrono::duration<double>(Clock::now() - started).count();
        return std::move(report_);
    }

private:
    void prepare()
    {
        report_.layout = makeOutputLayout(options_.order, options_.normalisation);
        acnChannels_ = channelCountForOrder(options_.order);
        block_ = options_.blockSize;
        const int frames = std::max(kChunkFrames, kChunkSamples / report_.layout.channels);
        chunk_ = block_ * std::max(1, (frames + block_ - 1) / block_);
        checkFilesApart(options_);
        openInputs();
        openOutputs();
        makeEncoders();
        openMeasurements();
    }

    void openInputs()
    {
        sources_ = openSources(options_, chunk_);
        report_.sources = static_cast<int>(sources_.size());
        for (const Source& source : sources_) {
            report_.sourceChannels.push_back(source.reader->channels());
            totalFrames_ = std::max(totalFrames_, source.reader->frames());
        }
        report_.sampleRate = sources_.front().reader->sampleRate();
        if (!options_.stateFile.empty())
            state_ = readStateFile(options_.stateFile);
    }

    // Every output is opened before the work starts, so an unwritable one fails at once.
    void openOutputs()
    {
        output_.emplace(options_.output, ExitCode::outputUnwritable);
        format_ = outputFormatFor(options_.output, report_.layout.channels, totalFrames_, options_.subtype,
                                  output_->seekable());
        if (!options_.plotFile.empty())
            plot_.emplace(options_.plotFile, ExitCode::plotUnwritable);
        if (!options_.saveStateFile.empty())
            savedState_.emplace(options_.saveStateFile, ExitCode::outputUnwritable);
        if (!options_.binauralFile.empty()) {
            if (report_.sampleRate > kHighestHeadphoneRate)
                throw RenderError(ExitCode::sampleRateMismatch,
                                  "--binaural renders at most " + std::to_string(kHighestHeadphoneRate) + " Hz, but " +
                                      sources_.front().reader->path() + " runs at " +
                                      std::to_string(report_.sampleRate) + " Hz");
            if (!namedAsWav(options_.binauralFile))
                throw RenderError(ExitCode::usage, "--binaural " + options_.binauralFile +
                                                       ": the headphone file is written as float WAV; name it .wav");
            Stopwatch watch(time_.headphones);
            HeadphoneDesign design;
            design.decoder = options_.decoder;
            design.order = options_.order;
            design.sampleRate = report_.sampleRate;
            design.covariance = options_.covariance;
            headphones_.emplace(options_.binauralFile,
                                options_.hrtfFile.empty() ? kDefaultHrtfSet : options_.hrtfFile, design, chunk_,
                                totalFrames_);
            time_.headphoneFilters = headphones_->designSeconds();
            time_.headphoneDecoder = headphoneDecoderName(options_.decoder);
        }
        writer_.emplace(*output_, report_.layout, report_.sampleRate, format_.subtype, totalFrames_, format_.major);
    }

    void makeEncoders()
    {
        const EncoderSetup setup{options_.order, static_cast<double>(report_.sampleRate), block_,
                                 options_.bundlePath};
        for (Source& source : sources_) {
            source.encoder = factory_(setup);
            if (state_ && !source.encoder->setState(*state_))
                throw RenderError(ExitCode::badState, "the plug-in refused the state in " + options_.stateFile + " (" +
                                                          std::to_string(state_->size()) + " bytes)");
        }
        if (state_ && sources_.front().encoder->bypassed())
            warn(hooks_, "the state in " + options_.stateFile +
                             " has Bypass on, so the output carries the source in W alone and every other channel "
                             "is silent; switch Bypass off in the host and save the state again, or render without "
                             "--state");
    }

    void openMeasurements()
    {
        meter_.emplace(report_.layout);
        if (plot_)
            map_.emplace(options_.order, totalFrames_, PlotGeometry::kMapWidth);
        mix_.emplace(acnChannels_, chunk_);
        scratch_.emplace(acnChannels_, block_);
        const Source& first = sources_.front();
        sourceAsW_ = sources_.size() == 1 && first.gain == 1.0f && isRegularFile(first.reader->path());
        const std::vector<MeasuredSignal> signals =
            measuredSignals(sourceAsW_ ? 0 : sources_.size(), headphones_.has_value());
        SideWork work;
        work.writeCost = report_.layout.channels * kWriteNanosecondsPerSample;
        for (const MeasuredSignal& signal : signals)
            work.meterCost += signal.channels * kMeterNanosecondsPerSample +
                              (signal.truePeak ? kTruePeakNanosecondsPerFrame : 0.0);
        const ThreadPlan plan =
            planThreads(options_.threads, work, std::min<int>(kLoudnessThreads, static_cast<int>(signals.size())));
        time_.writesBeside = plan.writesBeside;
        time_.loudnessBeside = plan.meterThreads > 0;
        loudness_.emplace(signals, report_.sampleRate, chunk_, kLoudnessSlots, plan.meterThreads);
        if (headphones_)
            headphones_->measureElsewhere(
                [this](const float* left, const float* right, int frames) { measureEars(left, right, frames); });
        writeBehind_.emplace(*writer_, report_.layout.channels, chunk_, kWriteBuffers, plan.writesBeside);
    }

    // Every chunk: read, encoded, then measured, written and rendered for headphones.
    void encode()
    {
        {
            Stopwatch watch(time_.encode);
            settle(sources_, *scratch_, block_);
        }
        for (;;) {
            if (hooks_.interrupted != nullptr && *hooks_.interrupted)
                throw RenderError(ExitCode::interrupted,
                                  output_->inPlace() ? "interrupted; " + options_.output +
                                                           " got the part rendered so far, and no file was written"
                                                     : "interrupted; nothing was written");
            const int frames = readChunk(sources_, chunk_, *loudness_, sourceAsW_, time_);
            if (frames == 0)
                break;
            encodeChunk(sources_, frames, report_.frames, report_.sampleRate, block_, *mix_, *scratch_, acnChannels_,
                        time_);
            deliverChunk(frames);
            report_.frames += frames;
            if (hooks_.progress)
                hooks_.progress(static_cast<double>(report_.frames) / report_.sampleRate,
                                static_cast<double>(totalFrames_) / report_.sampleRate);
        }
    }

    // The mix of one chunk into the plot, the levels, the file, the loudness and the headphones.
    void deliverChunk(int frames)
    {
        const float* const* mix = mix_->all();
        if (map_) {
            Stopwatch watch(time_.plot);
            map_->add(mix, frames);
        }
        {
            Stopwatch watch(time_.mix);
            meter_->add(mix, frames);
            if (!meter_->finite()) {
                writeBehind_->wait();  // a failed write of the chunks before is the first fault
                failNotFinite(report_.layout, mix, frames, report_.frames, report_.sampleRate);
            }
            interleaveForFile(report_.layout, mix, frames, writeBehind_->buffer());
        }
        {
            Stopwatch watch(time_.loudnessWaited);
            const int w = wSignal();
            float* slot = loudness_->slot(w, 0);
            // W's slot holds the source the reader put there when W stands for it: then, while W
            // holds exactly those samples, there is nothing to copy.
            const std::size_t bytes = static_cast<std::size_t>(frames) * sizeof(float);
            if (sourceAsW_ && !wDiffers_)
                wDiffers_ = std::memcmp(slot, mix[0], bytes) != 0;
            if (!sourceAsW_ || wDiffers_)
                std::memcpy(slot, mix[0], bytes);
            loudness_->setFrames(w, frames);
            if (!headphones_)
                loudness_->submit();
        }
        if (headphones_) {
            Stopwatch watch(time_.headphones);
            headphones_->add(mix, frames);  // measureEars submits the slot
        }
        {
            Stopwatch watch(time_.writeWaited);
            writeBehind_->submit(frames);
        }
    }

    // The loudness of the single source, read again from its start: W differed from it.
    double measureSourceAgain()
    {
        Stopwatch watch(time_.loudness);
        const SourceRequest& request = options_.sources.front();
        MonoSourceReader reader(request.file, request.pick, chunk_);
        LoudnessMeter meter(1, report_.sampleRate, false, chunk_);
        std::vector<float> samples(static_cast<std::size_t>(chunk_));
        for (std::int64_t done = 0; done < report_.frames;) {
            const int got = reader.read(samples.data(), chunk_);
            if (got == 0)
                break;
            const float* one = samples.data();
            meter.add(&one, got);
            done += got;
        }
        return meter.integrated();
    }

    int wSignal() const { return sourceAsW_ ? 0 : static_cast<int>(sources_.size()); }
    int earsSignal() const { return wSignal() + 1; }

    // The headphone file's blocks into the loudness slot, which goes to the meters with them (a
    // block longer than a slot, the last one of the file, in several).
    void measureEars(const float* left, const float* right, int frames)
    {
        int done = 0;
        do {
            const int n = std::min(loudness_->frames(), frames - done);
            std::copy(left + done, left + done + n, loudness_->slot(earsSignal(), 0));
            std::copy(right + done, right + done + n, loudness_->slot(earsSignal(), 1));
            loudness_->setFrames(earsSignal(), n);
            loudness_->submit();
            done += n;
        } while (done < frames);
    }

    void complete()
    {
        finishOutputs();
        reportLevels();
        warnOfTruncatedInputs(sources_, hooks_);
        warnOfNonFiniteInputs(sources_, hooks_);
        if (format_.subtype != SF_FORMAT_FLOAT && format_.subtype != SF_FORMAT_DOUBLE &&
            std::any_of(report_.orderLevels.begin(), report_.orderLevels.end(),
                        [](const Level& l) { return l.peak > 1.0; }))
            warn(hooks_, "the mix peaks above full scale and was clipped; lower --gain or write float");
        if (plot_) {
            Stopwatch watch(time_.plot);
            writeDirectionPlot(*plot_, plotContent(options_, report_, sources_, *map_));
        }
        if (savedState_)
            savedState_->writeAll(sources_.front().encoder->state());
        commitOutputs();
    }

    void finishOutputs()
    {
        {
            Stopwatch watch(time_.writeWaited);
            writeBehind_->wait();
        }
        {
            Stopwatch watch(time_.write);
            writeBehind_->finish();
        }
        time_.write += writeBehind_->writeSeconds();
        if (headphones_) {
            Stopwatch watch(time_.headphones);
            headphones_->finish();
        }
        {
            Stopwatch watch(time_.loudnessWaited);
            loudness_->finish();
        }
        time_.loudness += loudness_->measureSeconds();
    }

    void reportLevels()
    {
        if (sourceAsW_)
            report_.loudness.sources.push_back(wDiffers_ ? measureSourceAgain()
                                                         : loudness_->meter(wSignal()).integrated());
        else
            for (std::size_t s = 0; s < sources_.size(); ++s)
                report_.loudness.sources.push_back(loudness_->meter(static_cast<int>(s)).integrated());
        report_.loudness.w = loudness_->meter(wSignal()).integrated();
        if (headphones_) {
            report_.loudness.headphones = true;
            report_.loudness.headphonesLufs = loudness_->meter(earsSignal()).integrated();
            report_.loudness.headphonesTruePeak = loudness_->meter(earsSignal()).truePeak();
        }
        for (int c = 0; c < report_.layout.channels; ++c)
            report_.channelLevels.push_back(meter_->channel(c));
        for (int n = 0; n <= options_.order; ++n)
            report_.orderLevels.push_back(meter_->order(n));
    }

    void commitOutputs()
    {
        output_->commit();
        if (headphones_)
            headphones_->commit();
        if (plot_)
            plot_->commit();
        if (savedState_)
            savedState_->commit();
    }

    const RenderOptions& options_;
    const EncoderFactory& factory_;
    const RenderHooks& hooks_;
    RenderReport report_;
    RenderTimings& time_;
    OutputFormat format_;
    // A single source without gain is, as read, what the plug-in puts into W: W's meter measures
    // both while every chunk of W holds the source's very samples. Where one does not (and so
    // only for a file, which can be read again), the source is measured again at the end.
    bool sourceAsW_ = false;
    bool wDiffers_ = false;
    int acnChannels_ = 0;
    int block_ = 0;
    int chunk_ = 0;
    std::int64_t totalFrames_ = 0;

    std::vector<Source> sources_;
    std::optional<std::vector<std::uint8_t>> state_;
    std::optional<PendingFile> output_;
    std::optional<PendingFile> plot_;
    std::optional<PendingFile> savedState_;
    std::optional<HeadphoneOutput> headphones_;
    std::optional<AmbisonicFileWriter> writer_;  // after output_: closed before it
    std::optional<LevelMeter> meter_;
    std::optional<DirectionMap> map_;
    std::optional<ChannelBuffers> mix_;
    std::optional<ChannelBuffers> scratch_;
    std::optional<LoudnessBehind> loudness_;
    std::optional<WriteBehind> writeBehind_;  // last: its thread stops before the writer closes
};

}  // namespace

RenderReport render(const RenderOptions& options, const EncoderFactory& factory, const RenderHooks& hooks)
{
    return RenderRun(options, factory, hooks).run();
}

}  // namespace VelmoraRender
