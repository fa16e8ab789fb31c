// velmora-juce-host: the compatibility test of the built plug-in in a host this project did not
// write, JUCE's own VST3 hosting. Given the path of the Velmora.vst3 bundle, it checks what JUCE
// reports of the plug-in (buses, parameters), processes a sine through it while JUCE moves the
// source position, saves the state and restores it into a fresh instance, sets the bus layouts a
// mono track can have (BusLayoutChecks.cpp) and restores random values of every automatable
// parameter (AutomatableStateChecks.cpp), and opens the editor in a JUCE window when there is an X
// display (EditorChecks.cpp); given the monitor's bundle too, it checks the monitor and the chain
// encoder -> monitor (MonitorChecks.cpp). Every check prints one line (with indented notes below some); the
// exit status is 0 when all of them pass, 1 when one fails, 2 when the bundle does not load. The
// program owns the instances it creates. No audio device is opened: the main thread is JUCE's
// message thread and also calls the processing, as an offline render would. With --time it only
// times the processing of the bundles it is given (ProcessTiming.h).
#include "AutomatableStateChecks.h"
#include "BusLayoutChecks.h"
#include "EditorChecks.h"
#include "JuceHostSupport.h"
#include "MonitorChecks.h"
#include "ProcessTiming.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

namespace {

using namespace JuceHost;

void checkReportedLayout(CheckLog& log, juce::AudioPluginInstance& plugin)
{
    log.expect(plugin.getTotalNumInputChannels() == 1,
               "1 input channel (JUCE reports " + juce::String(plugin.getTotalNumInputChannels()) + ")");
    log.expect(plugin.getTotalNumOutputChannels() == kMaxChannels,
               "16 output channels (JUCE reports " + juce::String(plugin.getTotalNumOutputChannels()) + ")");
    const auto* input = plugin.getBus(true, 0);
    const auto* output = plugin.getBus(false, 0);
    log.expect(input != nullptr && input->getName() == "Mono Input", "the input bus is \"Mono Input\"");
    log.expect(output != nullptr && output->getName() == "Amb Output", "the output bus is \"Amb Output\"");
}

void checkReportedParameters(CheckLog& log, juce::AudioPluginInstance& plugin)
{
    const int count = plugin.getParameters().size();
    log.expect(count == 135, "135 parameters (JUCE reports " + juce::String(count) + ")");
    const std::pair<int, const char*> named[] = {
        {kParamX, "X"}, {kParamY, "Y"}, {kParamNFC, "NFC"}, {kParamScaleGUI, "Scale GUI"}, {kParamBypass, "Bypass"}};
    for (const auto& [id, name] : named) {
        auto* parameter = findParameter(plugin, id);
        log.expect(parameter != nullptr && parameter->getName(64) == name,
                   "parameter " + juce::String(id) + " is \"" + name + "\"");
    }
    log.expect(plugin.getBypassParameter() != nullptr && plugin.getBypassParameter() == findParameter(plugin, kParamBypass),
               "JUCE takes parameter 131072 as the plug-in's bypass");
    // Hosts take a range's ends from the normalised values 0 and 1 and expect them to rise.
    for (const int id : {kParamX, kParamY}) {
        auto* parameter = findParameter(plugin, id);
        const juce::String low = parameter != nullptr ? parameter->getText(0.0f, 16) : "?";
        const juce::String high = parameter != nullptr ? parameter->getText(1.0f, 16) : "?";
        log.expect(low == "-4.00" && high == "4.00",
                   "parameter " + juce::String(id) + " rises from " + low + " at 0 to " + high + " at 1");
    }
}

// JUCE reads a new instance's values from the controller after handing it the component's state:
// X = 4 m, Y = 0 m, NFC = 0 m, "Scale GUI" = "normal" (index 3 of 0 to 5), not bypassed.
void checkNewInstanceValues(CheckLog& log, juce::AudioPluginInstance& plugin)
{
    const std::pair<int, float> expected[] = {
        {kParamX, normalisedPosition(4.0)}, {kParamY, normalisedPosition(0.0)}, {kParamNFC, 0.0f}, {kParamScaleGUI, 0.6f}, {kParamBypass, 0.0f}};
    for (const auto& [id, value] : expected) {
        auto* parameter = findParameter(plugin, id);
        const float shown = parameter != nullptr ? parameter->getValue() : -1.0f;
        log.expect(std::abs(shown - value) < kValueTolerance, "a new instance shows parameter " + juce::String(id) + " at "
                                                                  + juce::String(shown, 6) + " (expected "
                                                                  + juce::String(value, 6) + ")");
    }
}

// As a host's automation or generic editor does: JUCE passes the change to the plug-in's processing
// with the next block and to its controller.
void setParameter(juce::AudioPluginInstance& plugin, int id, float normalised)
{
    if (auto* parameter = findParameter(plugin, id))
        parameter->setValueNotifyingHost(normalised);
}

// JUCE keeps the component's state (and the controller's) base64-encoded in an XML element.
size_t componentStateSize(const juce::MemoryBlock& state)
{
    const auto xml = juce::AudioProcessor::getXmlFromBinary(state.getData(), int(state.getSize()));
    const auto* component = xml != nullptr ? xml->getChildByName("IComponent") : nullptr;
    juce::MemoryBlock blob;
    return component != nullptr && blob.fromBase64Encoding(component->getAllSubText()) ? blob.getSize() : 0;
}

// The saved state restores into a fresh instance: the restored parameters read back as they were
// set, every other parameter as in the saved instance, and the restored instance encodes the
// restored position.
void checkStateRestore(CheckLog& log, SineRender& render, juce::AudioPluginFormat& format,
                       const juce::PluginDescription& description, juce::AudioPluginInstance& saved,
                       const std::vector<std::pair<int, float>>& setValues, double azimuth)
{
    juce::MemoryBlock state;
    saved.getStateInformation(state);
    const size_t blobSize = componentStateSize(state);
    log.expect(blobSize == 42, "the saved state holds the plug-in's 42-byte state (" + juce::String(blobSize) + " bytes)");

    auto restored = createInstance(log, format, description);
    if (restored == nullptr)
        return;
    restored->setStateInformation(state.getData(), int(state.getSize()));

    for (const auto& [id, value] : setValues) {
        auto* parameter = findParameter(*restored, id);
        const float restoredValue = parameter != nullptr ? parameter->getValue() : -1.0f;
        log.expect(std::abs(restoredValue - value) < kValueTolerance,
                   "restored parameter " + juce::String(id) + " reads " + juce::String(restoredValue, 6)
                       + " (set to " + juce::String(value, 6) + ")");
    }
    const auto& before = saved.getParameters();
    const auto& after = restored->getParameters();
    int differing = 0;
    for (int i = 0; i < std::min(before.size(), after.size()); ++i)
        if (std::abs(before[i]->getValue() - after[i]->getValue()) >= kValueTolerance) {
            log.note("differs after restore: " + before[i]->getName(64) + " " + juce::String(before[i]->getValue(), 6)
                     + " -> " + juce::String(after[i]->getValue(), 6));
            ++differing;
        }
    log.expect(before.size() == after.size() && differing == 0,
               "every parameter of the fresh instance matches the saved instance");

    restored->setNonRealtime(true);
    restored->prepareToPlay(kSampleRate, kBlockSize);
    checkEncoding(log, render, *restored, "restored instance", azimuth);
    restored->releaseResources();
}

int runChecks(const juce::String& bundlePath, const juce::String& monitorBundlePath)
{
    CheckLog log;
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> descriptions;
    format.findAllTypesForFile(descriptions, bundlePath);
    if (descriptions.size() != 1) {
        std::printf("FAIL %s holds %d plug-in classes for JUCE, expected 1\n", bundlePath.toRawUTF8(), descriptions.size());
        return 2;
    }
    const juce::PluginDescription description = *descriptions[0];
    log.note("found " + description.name + " by " + description.manufacturerName + ", version " + description.version
             + ", " + description.pluginFormatName + ", category " + description.category);
    log.expect(description.name == "Velmora" && !description.isInstrument, "JUCE finds the effect \"Velmora\"");

    juce::String error;
    auto plugin = format.createInstanceFromDescription(description, kSampleRate, kBlockSize, error);
    if (plugin == nullptr) {
        std::printf("FAIL JUCE cannot create the plug-in: %s\n", error.toRawUTF8());
        return 2;
    }
    checkReportedLayout(log, *plugin);
    checkReportedParameters(log, *plugin);
    checkNewInstanceValues(log, *plugin);

    SineRender render;
    plugin->setNonRealtime(true);
    plugin->prepareToPlay(kSampleRate, kBlockSize);
    checkEncoding(log, render, *plugin, "default position (4, 0)", 0.0);

    setParameter(*plugin, kParamX, normalisedPosition(-4.0));
    checkEncoding(log, render, *plugin, "X moved to -4 m, position (-4, 0)", juce::MathConstants<double>::pi);

    // Beyond the 4 m circle the source is projected onto it in its own direction.
    setParameter(*plugin, kParamX, normalisedPosition(-2.0));
    setParameter(*plugin, kParamY, normalisedPosition(-4.0));
    const double savedAzimuth = std::atan2(-4.0, -2.0);
    checkEncoding(log, render, *plugin, "X and Y moved, position (-2, -4)", savedAzimuth);

    // The state to save: every value differs from its default, and from 0. NFC and "Scale GUI" are
    // values the encoding does not read.
    const std::vector<std::pair<int, float>> setValues = {
        {kParamX, normalisedPosition(-2.0)}, {kParamY, normalisedPosition(-4.0)}, {kParamNFC, 0.5f}, {kParamScaleGUI, 0.8f}};
    setParameter(*plugin, kParamNFC, 0.5f);
    setParameter(*plugin, kParamScaleGUI, 0.8f);
    render.run(*plugin, 0.5);
    plugin->releaseResources();

    checkStateRestore(log, render, format, description, *plugin, setValues, savedAzimuth);
    plugin.reset();

    checkMonoSourceLayouts(log, format, description);
    checkAutomatableValuesSurviveRestore(log, format, description);
    checkEditor(log, format, description);
    if (monitorBundlePath.isNotEmpty())
        checkMonitor(log, format, description, monitorBundlePath);

    log.summary();
    return log.failures() == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char* argv[])
{
    const bool timing = argc >= 3 && juce::String(argv[1]) == "--time";
    if (!timing && argc != 2 && argc != 3) {
        std::fprintf(stderr,
                     "usage: %s <path of Velmora.vst3> [<path of Velmora Monitor.vst3>]\n"
                     "       %s --time <bundle>...   (processing time, 16 in and 2 out, blocks of 64)\n",
                     argv[0], argv[0]);
        return 2;
    }
    JuceHost::prepareDisplayWithoutWindowManager();
    const juce::ScopedJuceInitialiser_GUI juce;
    const juce::File here = juce::File::getCurrentWorkingDirectory();
    if (timing) {
        juce::StringArray bundles;
        for (int i = 2; i < argc; ++i)
            bundles.add(here.getChildFile(argv[i]).getFullPathName());
        return JuceHost::timeProcessing(bundles, 7);
    }
    return runChecks(here.getChildFile(argv[1]).getFullPathName(),
                     argc == 3 ? here.getChildFile(argv[2]).getFullPathName() : juce::String());
}
