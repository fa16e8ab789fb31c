// MonitorChecks; see MonitorChecks.h.
#include "MonitorChecks.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace JuceHost {

namespace {

// These are VST3 parameter IDs, looked up through findParameter, not positions in JUCE's parameter
// list.
constexpr int kMonitorGain = 1;
constexpr int kMonitorYaw = 2;
// Compared exactly with what JUCE reports once the monitor is prepared; 383 samples at 48 kHz are
// about 7.98 ms.
constexpr int kMonitorLatency = 383;

// The energy of a signal's 1 to 4 kHz band (two high-pass and two low-pass sections).
double bandEnergy(const std::vector<float>& signal)
{
    // Two identical sections in series double the slope at each band edge. The filters are local
    // and start from zero state, so both ears are measured alike and the filtering cancels out of
    // their ratio.
    juce::IIRFilter high[2], low[2];
    for (auto& f : high)
        f.setCoefficients(juce::IIRCoefficients::makeHighPass(kSampleRate, 1000.0));
    for (auto& f : low)
        f.setCoefficients(juce::IIRCoefficients::makeLowPass(kSampleRate, 4000.0));
    double energy = 0.0;
    for (float x : signal) {
        float y = x;
        for (auto& f : high)
            y = f.processSingleSampleRaw(y);
        for (auto& f : low)
            y = f.processSingleSampleRaw(y);
        // A sum, not a mean: two energies compare only when their signals are equally long.
        energy += double(y) * y;
    }
    return energy;
}

// The lag (samples, positive when the right ear lags the left) where the two ears' signals below
// 1.5 kHz correlate best, within 60 samples either way.
int interauralLag(const std::vector<float>& left, const std::vector<float>& right)
{
    // Both ears pass through the same two sections, so the filters' own delay shifts them equally
    // and drops out of the lag.
    auto lowPassed = [](const std::vector<float>& x) {
        juce::IIRFilter f[2];
        for (auto& s : f)
            s.setCoefficients(juce::IIRCoefficients::makeLowPass(kSampleRate, 1500.0));
        std::vector<float> y(x.size());
        for (size_t i = 0; i < x.size(); ++i)
            y[i] = f[1].processSingleSampleRaw(f[0].processSingleSampleRaw(x[i]));
        return y;
    };
    const auto l = lowPassed(left), r = lowPassed(right);
    int best = 0;
    // Lower than any real correlation, so the first lag is taken even when its sum is negative. On
    // equal sums the earlier lag stays, so two silent signals give -60.
    double bestSum = -1e300;
    for (int lag = -60; lag <= 60; ++lag) {
        double sum = 0.0;
        // Leaving 60 samples out at each end keeps i + lag inside the signal and gives every lag
        // the same number of products. The bound comes from the left signal, so the right must be
        // at least as long. A click at 100 on the left and 130 on the right peaks at lag 30.
        for (size_t i = 60; i + 60 < l.size(); ++i)
            sum += double(l[i]) * r[size_t(int(i) + lag)];
        if (sum > bestSum) {
            bestSum = sum;
            best = lag;
        }
    }
    return best;
}

void checkMonitorEditor(CheckLog& log, juce::AudioPluginInstance& monitor)
{
    // Without a display this is only a note, so the run can still pass on a headless machine.
    if (std::getenv("DISPLAY") == nullptr) {
        log.note("monitor editor: skipped, no X display");
        return;
    }
    log.expect(monitor.hasEditor(), "JUCE sees that the monitor has an editor");
    std::unique_ptr<juce::AudioProcessorEditor> editor(monitor.createEditorIfNeeded());
    if (!log.expect(editor != nullptr, "JUCE creates the monitor's editor"))
        return;
    editor->setTopLeftPosition(20, 20);
    editor->addToDesktop(juce::ComponentPeer::windowHasDropShadow);
    editor->setVisible(true);
    // The result is ignored because the check below tests the same size again, and on a timeout
    // its message shows the size reached.
    runUntil([&] { return editor->getWidth() == 560 && editor->getHeight() == 400; }, 3000);
    log.expect(editor->getWidth() == 560 && editor->getHeight() == 400,
               "the monitor's editor takes its template's size, 560 x 400 (JUCE shows "
                   + juce::String(editor->getWidth()) + " x " + juce::String(editor->getHeight()) + ")");
    // The normalised value 1 is the last step of the list; 150 % of 560 x 400 is 840 x 600.
    setParameter(monitor, kParamScaleGUI, 1.0f);  // giant, 150 %
    runUntil([&] { return editor->getWidth() == 840; }, 3000);
    log.expect(editor->getWidth() == 840 && editor->getHeight() == 600,
               "\"Scale GUI\" at giant makes it 840 x 600 (JUCE shows " + juce::String(editor->getWidth()) + " x "
                   + juce::String(editor->getHeight()) + ")");
    // Back to "normal", index 3 of 0 to 5, so 3 / 5 = 0.6.
    setParameter(monitor, kParamScaleGUI, 0.6f);
    // A condition that never holds makes this a plain 200 ms wait with the message loop running,
    // while the editor still exists to receive the change.
    runUntil([] { return false; }, 200);
    editor.reset();
    monitor.editorBeingDeleted(nullptr);
}

}  // namespace

void checkMonitor(CheckLog& log, juce::AudioPluginFormat& format, const juce::PluginDescription& encoderDescription,
                  const juce::String& monitorBundle)
{
    juce::OwnedArray<juce::PluginDescription> descriptions;
    format.findAllTypesForFile(descriptions, monitorBundle);
    // Everything below relies on descriptions[0], so any other count ends the monitor's checks
    // here.
    if (!log.expect(descriptions.size() == 1, "JUCE finds one plug-in class in " + monitorBundle))
        return;
    const juce::PluginDescription description = *descriptions[0];
    log.expect(description.name == "Velmora Monitor" && !description.isInstrument,
               "JUCE finds the effect \"Velmora Monitor\" (" + description.name + ", " + description.category + ")");
    auto monitor = createInstance(log, format, description);
    auto encoder = createInstance(log, format, encoderDescription);
    // createInstance has already logged the failed check.
    if (monitor == nullptr || encoder == nullptr)
        return;
    log.expect(monitor->getTotalNumInputChannels() == kMaxChannels && monitor->getTotalNumOutputChannels() == 2,
               "the monitor takes 16 channels in and gives 2 out (JUCE reports "
                   + juce::String(monitor->getTotalNumInputChannels()) + " and "
                   + juce::String(monitor->getTotalNumOutputChannels()) + ")");
    // The first pair is spelled out because it fixes the list's element type; the bare braces
    // after it could not be deduced on their own.
    for (const auto& [id, name] : {std::pair<int, const char*>{kMonitorGain, "Gain"}, {kMonitorYaw, "Yaw"},
                                   {3, "Equaliser"}, {kParamBypass, "Bypass"}}) {
        auto* parameter = findParameter(*monitor, id);
        log.expect(parameter != nullptr && parameter->getName(64) == name,
                   "monitor parameter " + juce::String(id) + " is \"" + name + "\"");
    }

    // The chain: the encoder's 16 channels are the monitor's input, in the same buffer.
    encoder->setNonRealtime(true);
    monitor->setNonRealtime(true);
    encoder->prepareToPlay(kSampleRate, kBlockSize);
    monitor->prepareToPlay(kSampleRate, kBlockSize);
    log.expect(monitor->getLatencySamples() == kMonitorLatency,
               "the monitor reports its latency of 383 samples (JUCE reports " + juce::String(monitor->getLatencySamples())
                   + ")");
    // The position (0, 4) lies on the 4 m circle at atan2(4, 0) = 90 degrees. Both changes reach
    // the encoder with its first block, and the warm-up leaves time to settle.
    setParameter(*encoder, kParamX, normalisedPosition(0.0));
    setParameter(*encoder, kParamY, normalisedPosition(4.0));  // +90 degrees, left
    juce::AudioBuffer<float> buffer(kMaxChannels, kBlockSize);
    juce::MidiBuffer midi;
    // The fixed seed gives every run the same noise.
    juce::Random random(1234);
    std::vector<float> left, right;
    // 12000 and 60000 samples. Whole blocks are processed, so the loop runs 118 of them and keeps
    // those from 12288 on: 94 blocks, or 48128 samples per ear.
    const int warmUp = int(0.25 * kSampleRate), total = int(1.25 * kSampleRate);
    bool finite = true;
    for (int done = 0; done < total; done += kBlockSize) {
        // The buffer still holds the previous block's output; only channel 0 may carry the source.
        buffer.clear();
        for (int i = 0; i < kBlockSize; ++i)
            buffer.setSample(0, i, random.nextFloat() - 0.5f);
        // The order matters: the encoder overwrites the noise with its 16 channels, and the
        // monitor then replaces the first two with the ears' signals.
        encoder->processBlock(buffer, midi);
        monitor->processBlock(buffer, midi);
        for (int i = 0; i < kBlockSize && done >= warmUp; ++i) {
            left.push_back(buffer.getSample(0, i));
            right.push_back(buffer.getSample(1, i));
            // Once false it stays false; blocks of the warm-up are not looked at.
            finite = finite && std::isfinite(left.back()) && std::isfinite(right.back());
        }
    }
    encoder->releaseResources();
    monitor->releaseResources();
    log.expect(finite && !left.empty(), "the chain's headphone output is finite");
    // Energies take 10 log10, so a ratio of 4 is 6.02 dB and just passes. The floor avoids
    // dividing by zero when the right ear is silent.
    const double ild = 10.0 * std::log10(bandEnergy(left) / std::max(bandEnergy(right), 1e-30));
    log.expect(ild >= 6.0, "a source at the left is " + juce::String(ild, 1) + " dB louder in the left ear from 1 to 4 kHz"
                               " (at least 6 dB)");
    const int lag = interauralLag(left, right);
    // At 48 kHz the limits admit lags of 20 (0.417 ms) to 43 samples (0.896 ms), well inside the
    // 60 searched.
    const double ms = 1000.0 * lag / kSampleRate;
    log.expect(ms >= 0.4 && ms <= 0.9, "the left ear leads the right by " + juce::String(ms, 3) + " ms (0.4 to 0.9 ms)");

    // Last, so that an early return for a missing display or editor skips none of the audio
    // checks.
    checkMonitorEditor(log, *monitor);
}

}  // namespace JuceHost
