// createPluginEncoder: the factory of velmora-render proper. Each encoder is one Velmora instance
// of the Velmora.vst3 bundle, loaded and driven through the VST3 interfaces exactly as a host
// does: the order's Ambisonic arrangement negotiated on both buses, processing set up for the
// source's rate and the block size, positions as X/Y parameter changes at the block start, the
// source in input channel 0, and the state through the component's stream calls; a block the
// plug-in refuses to process ends the render (encoderRefused). The module is
// loaded once per process and shared by the encoders of a scene. The renderer's only thread.
#include "RenderEncoder.h"
#include "RenderError.h"

#include "AmbisonicArrangement.h"
#include "HostedPlugin.h"
#include "ParameterChanges.h"
#include "PluginModule.h"
#include "VelmoraParameters.h"

#include "public.sdk/source/common/memorystream.h"
#include "public.sdk/source/vst/hosting/hostclasses.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstprocesscontext.h"
#include "pluginterfaces/vst/vstspeaker.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <system_error>

namespace VelmoraRender {

namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;

constexpr ParamID kXParameter = ControlID::kX;
constexpr ParamID kYParameter = ControlID::kY;

// Where a user's hosts look for plug-ins, in their order.
std::string findInstalledBundle()
{
    std::vector<std::filesystem::path> folders;
    if (const char* home = std::getenv("HOME"))
        folders.emplace_back(std::filesystem::path(home) / ".vst3");
    folders.emplace_back("/usr/lib/vst3");
    folders.emplace_back("/usr/local/lib/vst3");
    for (const auto& folder : folders) {
        std::error_code ignored;
        const auto bundle = folder / "Velmora.vst3";
        if (std::filesystem::is_directory(bundle, ignored))
            return bundle.string();
    }
    return std::string();
}

// One loaded module per bundle path for the whole run, with the host application object its
// instances are initialised with (both outlive every encoder: the map is destroyed last).
struct LoadedBundle {
    std::unique_ptr<VST3Host::PluginModule> module;
    HostApplication host;
};

LoadedBundle& loadBundle(const std::string& path)
{
    static std::map<std::string, std::unique_ptr<LoadedBundle>> loaded;
    auto& entry = loaded[path];
    if (!entry) {
        std::string error;
        auto module = VST3Host::PluginModule::load(path, error);
        if (!module)
            throw RenderError(ExitCode::encoderUnavailable, "cannot load " + path + ": " + error);
        entry = std::make_unique<LoadedBundle>();
        entry->module = std::move(module);
    }
    return *entry;
}

class PluginEncoder : public BlockEncoder {
public:
    PluginEncoder(LoadedBundle& bundle, const EncoderSetup& setup)
        : channels((setup.order + 1) * (setup.order + 1)),
          silence(static_cast<size_t>(setup.maxBlockSize), 0.0f),
          inputPointers(static_cast<size_t>(channels), silence.data()),
          changes(2, 1)
    {
        std::string error;
        plugin = VST3Host::HostedPlugin::createFirstAudioModule(bundle.module->factory(), error);
        if (!plugin)
            throw RenderError(ExitCode::encoderUnavailable, "Velmora.vst3 has no instance to offer: " + error);
        if (!plugin->initialize(&bundle.host))
            throw RenderError(ExitCode::encoderUnavailable, "Velmora.vst3 did not initialize");

        SpeakerArrangement in = VST3Host::ambisonicArrangement(setup.order), out = in;
        if (plugin->processor()->setBusArrangements(&in, 1, &out, 1) != kResultTrue)
            throw RenderError(ExitCode::encoderRefused,
                              "Velmora.vst3 refuses order-" + std::to_string(setup.order) + " Ambisonic buses");
        if (!plugin->setupProcessing(setup.sampleRate, setup.maxBlockSize, kSample32, kOffline) ||
            !plugin->setActive(true) || !plugin->setProcessing(true))
            throw RenderError(ExitCode::encoderRefused, "Velmora.vst3 refuses to process at this rate");

        inputBus.numChannels = channels;
        inputBus.channelBuffers32 = inputPointers.data();
        outputBus.numChannels = channels;
        context.sampleRate = setup.sampleRate;
        context.tempo = 120.0;
        data.processMode = kOffline;
        data.symbolicSampleSize = kSample32;
        data.numInputs = 1;
        data.numOutputs = 1;
        data.inputs = &inputBus;
        data.outputs = &outputBus;
        data.inputParameterChanges = &changes;
        data.processContext = &context;
    }

    ~PluginEncoder() override { plugin->shutDown(); }

    bool setState(const std::vector<std::uint8_t>& blob) override
    {
        MemoryStream stream(const_cast<std::uint8_t*>(blob.data()), static_cast<TSize>(blob.size()));
        return plugin->restoreState(&stream);
    }

    std::vector<std::uint8_t> state() override
    {
        MemoryStream stream;
        if (plugin->component()->getState(&stream) != kResultOk)
            return {};
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(stream.getData());
        return std::vector<std::uint8_t>(bytes, bytes + stream.getSize());
    }

    bool bypassed() override
    {
        // As a host finds it: the parameter flagged as the bypass.
        IEditController* controller = plugin->controller();
        for (int32 i = 0; i < controller->getParameterCount(); ++i) {
            ParameterInfo info{};
            if (controller->getParameterInfo(i, info) == kResultOk && (info.flags & ParameterInfo::kIsBypass) != 0)
                return controller->getParamNormalized(info.id) >= 0.5;
        }
        return false;
    }

    void setPosition(double x, double y) override
    {
        // As a host turns plain values into automation: through the plug-in's own conversion.
        IEditController* controller = plugin->controller();
        // One point per parameter at offset 0, which a second call in the same block replaces:
        // the queues made for two parameters of one point each always have room.
        if (!changes.addChange(kXParameter, 0, controller->plainParamToNormalized(kXParameter, x)) ||
            !changes.addChange(kYParameter, 0, controller->plainParamToNormalized(kYParameter, y)))
            throw std::logic_error("the position's parameter changes did not fit their queues");
    }

    void process(const float* input, float* const* outputs, int frames) override
    {
        // The renderer's buffers themselves: the source into channel 0 (the other inputs stay
        // silent), the encoded channels straight into its outputs.
        inputPointers[0] = const_cast<float*>(input);
        outputBus.channelBuffers32 = const_cast<float**>(outputs);
        data.numSamples = frames;
        const tresult result = plugin->processor()->process(data);
        if (result != kResultOk)
            throw RenderError(ExitCode::encoderRefused, "Velmora.vst3 refused to process the block at frame " +
                                                            std::to_string(context.projectTimeSamples) + " (result " +
                                                            std::to_string(result) + ")");
        context.projectTimeSamples += frames;
        changes.clear();
    }

private:
    int channels;
    std::vector<float> silence;
    std::vector<float*> inputPointers;
    VST3Host::ParameterChanges changes;
    AudioBusBuffers inputBus{};
    AudioBusBuffers outputBus{};
    ProcessContext context{};
    ProcessData data{};
    std::unique_ptr<VST3Host::HostedPlugin> plugin;
};

}  // namespace

std::unique_ptr<BlockEncoder> createPluginEncoder(const EncoderSetup& setup)
{
    const std::string path = setup.bundlePath.empty() ? findInstalledBundle() : setup.bundlePath;
    std::error_code ignored;
    if (path.empty())
        throw RenderError(ExitCode::encoderUnavailable,
                          "Velmora.vst3 is not installed in ~/.vst3, /usr/lib/vst3 or /usr/local/lib/vst3 (use --plugin)");
    if (!std::filesystem::exists(path, ignored))
        throw RenderError(ExitCode::encoderUnavailable, "no plug-in bundle at " + path);
    return std::make_unique<PluginEncoder>(loadBundle(path), setup);
}

}  // namespace VelmoraRender
