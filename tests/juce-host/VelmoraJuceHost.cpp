// velmora-juce-host: the compatibility test of the built plug-in in a host this project did not
// write, JUCE's own VST3 hosting. Given the path of the Velmora.vst3 bundle, it checks what JUCE
// reports of the plug-in (buses, parameters), processes a sine through it while JUCE moves the
// source position, saves the state and restores it into a fresh instance. Every check prints one
// line (with indented notes below some); the exit status is 0 when all of them pass, 1 when one fails, 2 when the bundle does not
// load. The program owns the instances it creates (the saved one and the restored one). No audio
// device and no window are opened: the main thread is JUCE's message thread and also calls the
// processing, as an offline render would.
#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr double kSampleRate = 48000.0;
constexpr int kBlockSize = 512;
constexpr int kOutputChannels = 16;
// Long enough for the gain smoothers (time constant about 500 samples) to settle completely.
constexpr double kSecondsPerPosition = 1.5;
// The outputs are single-precision products of settled gains and the input.
constexpr double kGainTolerance = 1.0e-5;
constexpr double kValueTolerance = 1.0e-6;

// VST3 parameter IDs the plug-in publishes.
constexpr int kParamX = 2;
constexpr int kParamY = 3;
constexpr int kParamNFC = 6;
constexpr int kParamScaleGUI = 131077;
constexpr int kParamBypass = 131072;

using Gains = std::array<double, kOutputChannels>;

class CheckLog {
public:
    bool expect(bool passed, const juce::String& what)
    {
        std::printf("%s %s\n", passed ? "ok  " : "FAIL", what.toRawUTF8());
        (passed ? passedCount : failedCount)++;
        return passed;
    }
    void note(const juce::String& text) { std::printf("     %s\n", text.toRawUTF8()); }
    int failures() const { return failedCount; }
    void summary() const { std::printf("juce-host: %d checks passed, %d failed\n", passedCount, failedCount); }

private:
    int passedCount = 0;
    int failedCount = 0;
};

// A source on the 4 m circle at the given azimuth (radians, counter-clockwise from +X): the real
// spherical harmonics at elevation 0 up to third order, ACN order, SN3D, no Condon-Shortley phase.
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

// Normalised values of the position parameters: X runs from -4 to 4 m, Y from 4 down to -4 m.
float normalisedX(double metres) { return float((metres + 4.0) / 8.0); }
float normalisedY(double metres) { return float((4.0 - metres) / 8.0); }

juce::AudioProcessorParameter* findParameter(juce::AudioPluginInstance& plugin, int id)
{
    for (auto* parameter : plugin.getParameters())
        if (auto* hosted = dynamic_cast<juce::AudioPluginInstance::HostedParameter*>(parameter))
            if (hosted->getParameterID() == juce::String(id))
                return parameter;
    return nullptr;
}

// Runs an instance block by block with a 440 Hz sine of amplitude 0.5 on its input and keeps the
// last block's input and outputs. The sine's phase runs on across calls and instances.
class SineRender {
public:
    SineRender() : buffer(kOutputChannels, kBlockSize), lastInput(1, kBlockSize) {}

    // Processes the given time; false when an output sample was not finite.
    bool run(juce::AudioPluginInstance& plugin, double seconds)
    {
        juce::MidiBuffer midi;
        bool finite = true;
        for (int done = 0; done < int(seconds * kSampleRate); done += kBlockSize) {
            for (int n = 0; n < kBlockSize; ++n)
                lastInput.setSample(0, n, float(0.5 * std::sin(phase + n * phaseStep)));
            phase = std::fmod(phase + kBlockSize * phaseStep, 2.0 * juce::MathConstants<double>::pi);
            // The host's buffer carries the input on channel 0, where the plug-in writes its first output.
            buffer.clear();
            buffer.copyFrom(0, 0, lastInput, 0, 0, kBlockSize);
            plugin.processBlock(buffer, midi);
            for (int channel = 0; channel < kOutputChannels; ++channel)
                for (int n = 0; n < kBlockSize; ++n)
                    finite = finite && std::isfinite(buffer.getSample(channel, n));
        }
        return finite;
    }

    double lastBlockPeak() const { return buffer.getMagnitude(0, kBlockSize); }

    // The largest difference over the last block between an output and the input times its gain.
    double largestDeviation(const Gains& expected) const
    {
        double largest = 0.0;
        for (int channel = 0; channel < kOutputChannels; ++channel)
            for (int n = 0; n < kBlockSize; ++n)
                largest = std::max(largest, std::abs(buffer.getSample(channel, n)
                                                     - expected[size_t(channel)] * lastInput.getSample(0, n)));
        return largest;
    }

    // Least-squares gain of each output against the input over the last block.
    Gains measuredGains() const
    {
        Gains gains{};
        double inputEnergy = 0.0;
        for (int n = 0; n < kBlockSize; ++n)
            inputEnergy += double(lastInput.getSample(0, n)) * lastInput.getSample(0, n);
        for (int channel = 0; channel < kOutputChannels; ++channel) {
            double product = 0.0;
            for (int n = 0; n < kBlockSize; ++n)
                product += double(buffer.getSample(channel, n)) * lastInput.getSample(0, n);
            gains[size_t(channel)] = product / inputEnergy;
        }
        return gains;
    }

private:
    juce::AudioBuffer<float> buffer;
    juce::AudioBuffer<float> lastInput;
    double phase = 0.0;
    const double phaseStep = 2.0 * juce::MathConstants<double>::pi * 440.0 / kSampleRate;
};

juce::String describeGains(const Gains& gains)
{
    juce::String text;
    for (double gain : gains)
        text << juce::String(gain, 3) << " ";
    return text.trimEnd();
}

// Renders one position long enough to settle and compares every output channel with the gains
// of a source at the given azimuth on the 4 m circle.
void checkEncoding(CheckLog& log, SineRender& render, juce::AudioPluginInstance& plugin,
                   const juce::String& position, double azimuth)
{
    const bool finite = render.run(plugin, kSecondsPerPosition);
    log.expect(finite, position + ": every output sample is finite");
    log.expect(render.lastBlockPeak() > 0.1, position + ": the output is not silent");
    const double deviation = render.largestDeviation(gainsOnCircle(azimuth));
    log.expect(deviation < kGainTolerance,
               position + ": the 16 channels carry the input times the gains of azimuth "
                   + juce::String(juce::radiansToDegrees(azimuth), 1) + " degrees (largest deviation "
                   + juce::String::formatted("%.1e", deviation) + ")");
    log.note("measured " + describeGains(render.measuredGains()));
    log.note("expected " + describeGains(gainsOnCircle(azimuth)));
}

void checkReportedLayout(CheckLog& log, juce::AudioPluginInstance& plugin)
{
    log.expect(plugin.getTotalNumInputChannels() == 1,
               "1 input channel (JUCE reports " + juce::String(plugin.getTotalNumInputChannels()) + ")");
    log.expect(plugin.getTotalNumOutputChannels() == kOutputChannels,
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
}

// JUCE reads a new instance's values from the controller after handing it the component's state:
// X = 4 m, Y = 0 m, NFC = 0 m, "Scale GUI" = "normal" (index 3 of 0 to 5), not bypassed.
void checkNewInstanceValues(CheckLog& log, juce::AudioPluginInstance& plugin)
{
    const std::pair<int, float> expected[] = {
        {kParamX, normalisedX(4.0)}, {kParamY, normalisedY(0.0)}, {kParamNFC, 0.0f}, {kParamScaleGUI, 0.6f}, {kParamBypass, 0.0f}};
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

    juce::String error;
    auto restored = format.createInstanceFromDescription(description, kSampleRate, kBlockSize, error);
    if (!log.expect(restored != nullptr, "a fresh instance is created" + (error.isEmpty() ? "" : ": " + error)))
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

int runChecks(const juce::String& bundlePath)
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

    setParameter(*plugin, kParamX, normalisedX(-4.0));
    checkEncoding(log, render, *plugin, "X moved to -4 m, position (-4, 0)", juce::MathConstants<double>::pi);

    // Beyond the 4 m circle the source is projected onto it in its own direction.
    setParameter(*plugin, kParamX, normalisedX(-2.0));
    setParameter(*plugin, kParamY, normalisedY(-4.0));
    const double savedAzimuth = std::atan2(-4.0, -2.0);
    checkEncoding(log, render, *plugin, "X and Y moved, position (-2, -4)", savedAzimuth);

    // The state to save: every value differs from its default, and from 0. NFC and "Scale GUI" are
    // values the encoding does not read.
    const std::vector<std::pair<int, float>> setValues = {
        {kParamX, normalisedX(-2.0)}, {kParamY, normalisedY(-4.0)}, {kParamNFC, 0.5f}, {kParamScaleGUI, 0.8f}};
    setParameter(*plugin, kParamNFC, 0.5f);
    setParameter(*plugin, kParamScaleGUI, 0.8f);
    render.run(*plugin, 0.5);
    plugin->releaseResources();

    checkStateRestore(log, render, format, description, *plugin, setValues, savedAzimuth);
    plugin.reset();

    log.summary();
    return log.failures() == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <path of Velmora.vst3>\n", argv[0]);
        return 2;
    }
    const juce::ScopedJuceInitialiser_GUI juce;
    return runChecks(juce::File::getCurrentWorkingDirectory().getChildFile(argv[1]).getFullPathName());
}
