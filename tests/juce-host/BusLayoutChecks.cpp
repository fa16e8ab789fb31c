/*
 * Asks the plug-in through JUCE which mono-source layouts it accepts, then switches it to first
 * order and checks the sound it encodes there. The layout has to be set before prepareToPlay, and
 * the renderer is made afterwards because it takes its channel count from the layout in force.
 */
#include "BusLayoutChecks.h"

#include <cmath>

namespace JuceHost {

namespace {

// The Ambisonic set of order n has (n + 1) squared channels, so orders 1 to 3 give 4, 9 and 16
// outputs.
juce::AudioProcessor::BusesLayout monoSourceLayout(int order)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add(juce::AudioChannelSet::mono());
    layout.outputBuses.add(juce::AudioChannelSet::ambisonic(order));
    return layout;
}

}  // namespace

void checkMonoSourceLayouts(CheckLog& log, juce::AudioPluginFormat& format, const juce::PluginDescription& description)
{
    auto plugin = createInstance(log, format, description);
    if (plugin == nullptr)
        return;
    // JUCE proposes a layout with setBusArrangements and compares what the plug-in then reports.
    log.expect(plugin->checkBusesLayoutSupported(plugin->getBusesLayout()),
               "the plug-in takes back the layout it reports (mono in, third order out)");
    // These calls only ask; the plug-in's layout changes with setBusesLayout below.
    for (int order = 1; order <= 3; ++order)
        log.expect(plugin->checkBusesLayoutSupported(monoSourceLayout(order)),
                   "mono in, order " + juce::String(order) + " out is supported");

    // Without this layout the channel counts and the encoding below would be measured on another
    // one, so the check ends here.
    if (!log.expect(plugin->setBusesLayout(monoSourceLayout(1)), "JUCE sets mono in, first order out"))
        return;
    log.expect(plugin->getTotalNumInputChannels() == 1 && plugin->getTotalNumOutputChannels() == 4,
               "mono in, first order out: 1 input and 4 output channels (JUCE reports "
                   + juce::String(plugin->getTotalNumInputChannels()) + " and "
                   + juce::String(plugin->getTotalNumOutputChannels()) + ")");
    plugin->setNonRealtime(true);
    plugin->prepareToPlay(kSampleRate, kBlockSize);
    // Beyond the circle, where each first-order gain differs from the others.
    setParameter(*plugin, kParamX, normalisedPosition(-2.0));
    setParameter(*plugin, kParamY, normalisedPosition(-4.0));
    SineRender render(plugin->getTotalNumOutputChannels());
    // atan2 takes y first: (-4, -2) is an angle of about -2.03 radians, behind and to the right.
    checkEncoding(log, render, *plugin, "mono in, first order out, position (-2, -4)", std::atan2(-4.0, -2.0));
    plugin->releaseResources();
}

}  // namespace JuceHost
