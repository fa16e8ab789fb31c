/*
 * Renders a continuous 440 Hz sine through a hosted plug-in and compares the last block with the
 * gains expected for a source on the circle. SineRender keeps that block's input and output, from
 * which the deviation and the measured gains are computed, so run must come before either.
 * CheckLog prints and counts the results, and the remaining helpers create instances, set
 * parameters by ID and wait while JUCE's messages are dispatched. The caller places the source
 * before checkEncoding, which renders long enough for the gains to settle.
 */
#include "JuceHostSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace JuceHost {

namespace {

// Long enough for the gain smoothers (time constant about 500 samples) to settle completely.
constexpr double kSecondsPerPosition = 1.5;
// The outputs are single-precision products of settled gains and the input.
constexpr double kGainTolerance = 1.0e-5;

// Radians the sine advances per sample.
const double kPhaseStep = 2.0 * juce::MathConstants<double>::pi * 440.0 / kSampleRate;

juce::String describeGains(const Gains& gains, int channels)
{
    juce::String text;
    for (int channel = 0; channel < channels; ++channel)
        text << juce::String(gains[size_t(channel)], 3) << " ";
    return text.trimEnd();
}

}  // namespace

// Returns the condition unchanged, so a caller can log a check and leave early in one statement.
bool CheckLog::expect(bool passed, const juce::String& what)
{
    std::printf("%s %s\n", passed ? "ok  " : "FAIL", what.toRawUTF8());
    (passed ? passedCount : failedCount)++;
    return passed;
}

void CheckLog::note(const juce::String& text) { std::printf("     %s\n", text.toRawUTF8()); }

void CheckLog::summary() const { std::printf("juce-host: %d checks passed, %d failed\n", passedCount, failedCount); }

Gains gainsOnCircle(double azimuth)
{
    const double s = std::sin(azimuth), c = std::cos(azimuth);
    const double root3over2 = std::sqrt(3.0) / 2.0, root5over8 = std::sqrt(5.0 / 8.0),
                 root3over8 = std::sqrt(3.0 / 8.0);
    return {1.0, s, 0.0, c,
            root3over2 * std::sin(2.0 * azimuth), 0.0, -0.5, 0.0, root3over2 * std::cos(2.0 * azimuth),
            root5over8 * std::sin(3.0 * azimuth), 0.0, -root3over8 * s, 0.0, -root3over8 * c, 0.0,
            root5over8 * std::cos(3.0 * azimuth)};
}

// Maps -4 m to 0, the centre to 0.5 and 4 m to 1. There is no clamping: 8 m gives 1.5.
float normalisedPosition(double metres) { return float((metres + 4.0) / 8.0); }

// Compares the ID as decimal text, since JUCE hands out hosted parameter IDs as strings. The
// plug-in keeps ownership of the result, which is null when no parameter matches.
juce::AudioProcessorParameter* findParameter(juce::AudioPluginInstance& plugin, int id)
{
    for (auto* parameter : plugin.getParameters())
        if (auto* hosted = dynamic_cast<juce::AudioPluginInstance::HostedParameter*>(parameter))
            if (hosted->getParameterID() == juce::String(id))
                return parameter;
    return nullptr;
}

// An unknown ID is ignored without a log entry.
void setParameter(juce::AudioPluginInstance& plugin, int id, float normalised)
{
    if (auto* parameter = findParameter(plugin, id))
        parameter->setValueNotifyingHost(normalised);
}

// Only a failure is logged and counted. The caller must still test the result for null.
std::unique_ptr<juce::AudioPluginInstance> createInstance(CheckLog& log, juce::AudioPluginFormat& format,
                                                          const juce::PluginDescription& description)
{
    juce::String error;
    auto instance = format.createInstanceFromDescription(description, kSampleRate, kBlockSize, error);
    if (instance == nullptr)
        log.expect(false, "JUCE creates a fresh instance: " + error);
    return instance;
}

// At least one channel is needed because run copies the input into channel 0.
SineRender::SineRender(int outputChannels)
    : buffer(std::clamp(outputChannels, 1, kMaxChannels), kBlockSize), lastInput(1, kBlockSize)
{
}

bool SineRender::run(juce::AudioPluginInstance& plugin, double seconds)
{
    juce::MidiBuffer midi;
    bool finite = true;
    // Whole blocks only: a duration that ends inside a block is rounded up to the end of it.
    for (int done = 0; done < int(seconds * kSampleRate); done += kBlockSize) {
        for (int n = 0; n < kBlockSize; ++n)
            lastInput.setSample(0, n, float(0.5 * std::sin(phase + n * kPhaseStep)));
        // The phase lives on between calls, so the sine has no jump from one run to the next.
        // Dropping whole turns keeps it small and precise.
        phase = std::fmod(phase + kBlockSize * kPhaseStep, 2.0 * juce::MathConstants<double>::pi);
        // The host's buffer carries the input on channel 0, where the plug-in writes its first output.
        buffer.clear();
        // processBlock overwrites this buffer, so the input needed for measuring stays in
        // lastInput.
        buffer.copyFrom(0, 0, lastInput, 0, 0, kBlockSize);
        plugin.processBlock(buffer, midi);
        for (int channel = 0; channel < channels(); ++channel)
            for (int n = 0; n < kBlockSize; ++n)
                finite = finite && std::isfinite(buffer.getSample(channel, n));
    }
    return finite;
}

double SineRender::largestDeviation(const Gains& expected) const
{
    double largest = 0.0;
    for (int channel = 0; channel < channels(); ++channel)
        for (int n = 0; n < kBlockSize; ++n)
            largest = std::max(largest, std::abs(buffer.getSample(channel, n)
                                                 - expected[size_t(channel)] * lastInput.getSample(0, n)));
    // A NaN sample does not raise the maximum, since std::max keeps its first argument when the
    // comparison is false; the result of run reports such samples.
    return largest;
}

// Projects each output onto the input: the sum of output times input over the sum of input
// squared. An output of -0.5 times the input gives -0.5. Entries past the rendered channels stay
// 0.
Gains SineRender::measuredGains() const
{
    Gains gains{};
    double inputEnergy = 0.0;
    for (int n = 0; n < kBlockSize; ++n)
        inputEnergy += double(lastInput.getSample(0, n)) * lastInput.getSample(0, n);
    for (int channel = 0; channel < channels(); ++channel) {
        double product = 0.0;
        for (int n = 0; n < kBlockSize; ++n)
            product += double(buffer.getSample(channel, n)) * lastInput.getSample(0, n);
        gains[size_t(channel)] = product / inputEnergy;
    }
    return gains;
}

// The condition is tested before the clock, so it is tried at least once even with a timeout of 0,
// and once more after the last 20 ms of dispatching. Call it on the message thread.
bool runUntil(const std::function<bool()>& done, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + uint32_t(timeoutMs);
    while (!done()) {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
    }
    return true;
}

void checkEncoding(CheckLog& log, SineRender& render, juce::AudioPluginInstance& plugin, const juce::String& position,
                   double azimuth)
{
    const bool finite = render.run(plugin, kSecondsPerPosition);
    log.expect(finite, position + ": every output sample is finite");
    // Silence is checked by itself: channel 0 has gain 1, so the sine of amplitude 0.5 should come
    // through well above 0.1.
    log.expect(render.lastBlockPeak() > 0.1, position + ": the output is not silent");
    const double deviation = render.largestDeviation(gainsOnCircle(azimuth));
    log.expect(deviation < kGainTolerance,
               position + ": the " + juce::String(render.channels())
                   + " channels carry the input times the gains of azimuth "
                   + juce::String(juce::radiansToDegrees(azimuth), 1) + " degrees (largest deviation "
                   + juce::String::formatted("%.1e", deviation) + ")");
    // Both rows are printed on success too, so a deviation can be traced to its channel.
    log.note("measured " + describeGains(render.measuredGains(), render.channels()));
    log.note("expected " + describeGains(gainsOnCircle(azimuth), render.channels()));
}

}  // namespace JuceHost
