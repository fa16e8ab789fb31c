// ProcessTiming; see ProcessTiming.h.
#include "ProcessTiming.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace JuceHost {

namespace {

constexpr double kTimingRate = 48000.0;
// A block of 64 frames lasts 1.33 ms at 48 kHz.
constexpr int kTimingBlock = 64;
constexpr int kInputs = 16;  // third order
constexpr int kOutputs = 2;
constexpr double kWarmUpSeconds = 1.0;
constexpr double kRoundSeconds = 2.0;

// 16 channels in and 2 out: the plug-in's own main buses where they are that already, else the
// third-order layout or 16 discrete channels, as a host sets a decoder on a 16-channel bus.
bool setSixteenInTwoOut(juce::AudioPluginInstance& plugin)
{
    // A plug-in that already fits keeps its own layout, whatever channel set it names.
    if (plugin.getMainBusNumInputChannels() == kInputs && plugin.getMainBusNumOutputChannels() == kOutputs)
        return true;
    // Third order has (3 + 1) squared = 16 channels, so both sets are equally wide and differ only
    // in how the channels are labelled; a plug-in may accept just one.
    for (const auto& input : {juce::AudioChannelSet::ambisonic(3), juce::AudioChannelSet::discreteChannels(kInputs)}) {
        // Each attempt starts from the current layout, so buses other than the two main ones are
        // requested as they are.
        juce::AudioProcessor::BusesLayout layout = plugin.getBusesLayout();
        if (layout.inputBuses.isEmpty() || layout.outputBuses.isEmpty())
            return false;
        layout.inputBuses.getReference(0) = input;
        layout.outputBuses.getReference(0) = juce::AudioChannelSet::stereo();
        if (plugin.setBusesLayout(layout))
            return true;
    }
    return false;
}

// Nanoseconds per frame of `blocks` blocks, the buffer refilled with the same noise each time.
double timeBlocks(juce::AudioPluginInstance& plugin, juce::AudioBuffer<float>& buffer,
                  const juce::AudioBuffer<float>& noise, int blocks)
{
    juce::MidiBuffer midi;
    using Clock = std::chrono::steady_clock;
    // Only the processBlock calls are added up; refilling the buffer stays outside the
    // measurement.
    Clock::duration spent{};
    for (int b = 0; b < blocks; ++b) {
        // Processing works in place, so the input must be restored before every block. The noise
        // holds 64 blocks and then repeats: block 65 reads from frame 64 again. Channels past the
        // noise's 16 wrap round to its first ones.
        for (int c = 0; c < buffer.getNumChannels(); ++c)
            buffer.copyFrom(c, 0, noise, c % noise.getNumChannels(), (b % 64) * kTimingBlock, kTimingBlock);
        const auto start = Clock::now();
        plugin.processBlock(buffer, midi);
        spent += Clock::now() - start;
    }
    // Needs at least one block. For example, 9.6 ms spent on 1500 blocks (96000 frames) is 100 ns
    // per frame.
    return std::chrono::duration<double, std::nano>(spent).count() / (double(blocks) * kTimingBlock);
}

}  // namespace

int timeProcessing(const juce::StringArray& bundles, int rounds)
{
    juce::VST3PluginFormat format;
    // Becomes 2 at the first bundle that fails and stays so, while the remaining bundles are still
    // timed.
    int status = 0;
    for (const juce::String& bundle : bundles) {
        juce::OwnedArray<juce::PluginDescription> descriptions;
        format.findAllTypesForFile(descriptions, bundle);
        juce::String error;
        std::unique_ptr<juce::AudioPluginInstance> plugin;
        // With no class found the pointer stays null and the error text empty, so the branch below
        // reports both kinds of failure.
        if (!descriptions.isEmpty())
            plugin = format.createInstanceFromDescription(*descriptions[0], kTimingRate, kTimingBlock, error);
        if (plugin == nullptr) {
            std::printf("%s: JUCE cannot load it (%s)\n", bundle.toRawUTF8(), error.toRawUTF8());
            status = 2;
            continue;
        }
        // The layout is settled before prepareToPlay, which prepares the plug-in for the buses it
        // then has.
        if (!setSixteenInTwoOut(*plugin)) {
            std::printf("%s: takes no 16 channels in and 2 out\n", bundle.toRawUTF8());
            status = 2;
            continue;
        }
        plugin->setNonRealtime(false);
        plugin->prepareToPlay(kTimingRate, kTimingBlock);
        // One buffer serves input and output, so it needs the larger count: 16 for 16 in and 2
        // out.
        const int channels = std::max(plugin->getTotalNumInputChannels(), plugin->getTotalNumOutputChannels());
        juce::AudioBuffer<float> buffer(channels, kTimingBlock), noise(kInputs, 64 * kTimingBlock);
        // Seeded anew for each bundle, so all of them process identical noise, within 0.125 either
        // side of zero.
        juce::Random random(1234);
        for (int c = 0; c < kInputs; ++c)
            for (int i = 0; i < noise.getNumSamples(); ++i)
                noise.setSample(c, i, 0.25f * (random.nextFloat() - 0.5f));
        // 750 blocks whose time is discarded.
        timeBlocks(*plugin, buffer, noise, int(kWarmUpSeconds * kTimingRate / kTimingBlock));
        std::vector<double> perFrame;
        std::printf("%s (%s, %d in, %d out, latency %d):", descriptions[0]->name.toRawUTF8(), bundle.toRawUTF8(),
                    plugin->getTotalNumInputChannels(), plugin->getTotalNumOutputChannels(),
                    plugin->getLatencySamples());
        for (int r = 0; r < rounds; ++r) {
            // 1500 blocks, or 96000 frames, per round.
            perFrame.push_back(timeBlocks(*plugin, buffer, noise, int(kRoundSeconds * kTimingRate / kTimingBlock)));
            std::printf(" %.1f", perFrame.back());
            // The line has no newline until the median, so flushing shows each round as it
            // finishes.
            std::fflush(stdout);
        }
        // Sorting comes after the rounds were printed, so they appear in the order they ran. Seven
        // rounds give the median at index 3; an even number takes the upper of the middle two. At
        // least one round is required.
        std::sort(perFrame.begin(), perFrame.end());
        std::printf(" ns per frame; median %.1f\n", perFrame[perFrame.size() / 2]);
        plugin->releaseResources();
    }
    return status;
}

}  // namespace JuceHost
