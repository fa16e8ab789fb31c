// The bundle the fuzzers load; see FuzzBundle.h.
#include "FuzzBundle.h"

#include "public.sdk/source/common/memorystream.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace VelmoraFuzz {

// Loads the plug-in bundle once per process and makes initialised instances of its first audio
// module for the fuzzers. The instances share one module, host application and component handler,
// so creating one wipes what the handler recorded for those before. The free functions work on an
// instance's component or controller, and the two checks trap when a rule is broken.
FuzzBundle& FuzzBundle::get()
{
    static FuzzBundle bundle;
    return bundle;
}

FuzzBundle::FuzzBundle()
{
    // A variable that is set but empty still replaces the built-in path.
    const char* overridden = std::getenv("VELMORA_BUNDLE");
    const std::string path = overridden ? overridden : VELMORA_BUNDLE_PATH;
    std::string error;
    module = VST3Host::PluginModule::load(path, error);
    if (!module) {
        std::fprintf(stderr, "fuzzer: cannot load %s: %s\n", path.c_str(), error.c_str());
        std::exit(1);
    }
}

std::unique_ptr<VST3Host::HostedPlugin> FuzzBundle::newInstance()
{
    // What the handler recorded for the instances before is of no interest, and would only grow.
    componentHandler.edits.clear();
    componentHandler.restartFlags.clear();
    componentHandler.programListChanges.clear();
    componentHandler.unitSelections.clear();
    std::string error;
    auto instance = VST3Host::HostedPlugin::createFirstAudioModule(module->factory(), error);
    if (!instance || !instance->initialize(&hostApplication, &componentHandler)) {
        std::fprintf(stderr, "fuzzer: the bundle's class does not initialise: %s\n", error.c_str());
        std::abort();
    }
    return instance;
}

// An empty result means that getState failed or that it wrote nothing.
std::vector<uint8_t> saveState(Steinberg::Vst::IComponent* component)
{
    Steinberg::MemoryStream stream;
    if (component->getState(&stream) != Steinberg::kResultOk)
        return {};
    const auto* bytes = reinterpret_cast<const uint8_t*>(stream.getData());
    return std::vector<uint8_t>(bytes, bytes + stream.getSize());
}

// Taking the bytes by value gives the stream, which wraps the buffer without copying it, writable
// memory of its own.
Steinberg::tresult restore(Steinberg::Vst::IComponent* component, std::vector<uint8_t> bytes)
{
    Steinberg::MemoryStream stream(bytes.data(), static_cast<Steinberg::TSize>(bytes.size()));
    return component->setState(&stream);
}

void trapUnlessEveryValueIsNormalised(Steinberg::Vst::IEditController* controller)
{
    for (Steinberg::int32 i = 0, count = controller->getParameterCount(); i < count; ++i) {
        Steinberg::Vst::ParameterInfo info{};
        if (controller->getParameterInfo(i, info) != Steinberg::kResultOk)
            continue;
        const Steinberg::Vst::ParamValue value = controller->getParamNormalized(info.id);
        // Negated so that NaN, which fails both comparisons, traps too.
        if (!(value >= 0.0 && value <= 1.0))
            __builtin_trap();  // the controller shows a value outside 0..1 or not a number
    }
}

void trapUnlessTheSavedStateRestoresToItself(Steinberg::Vst::IComponent* component)
{
    const std::vector<uint8_t> saved = saveState(component);
    // Evaluated left to right: the second save must follow the restore, and a single differing
    // byte or length traps.
    if (saved.empty() || restore(component, saved) != Steinberg::kResultOk || saveState(component) != saved)
        __builtin_trap();  // a saved state does not restore to itself
}

}  // namespace VelmoraFuzz
