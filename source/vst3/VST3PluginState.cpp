// VST3Plugin's saved state (main thread, processing may run): one little-endian blob for
// component and controller: a word, each core parameter's value as a double in the core's
// order, and the bypass flag as an int16. The word is the core's state version: 0 for a plain
// blob, read as far as it goes (42 bytes for the encoder); a versioned blob carries the core's
// own trailer after the bypass flag (a 32-bit length and its bytes), leaves the meters out, and
// is refused whole when any part of it is missing or wrong.
#include "VST3Plugin.h"

#include "ReservedIDs.h"

#include "base/source/fstreamer.h"

#include <cmath>
#include <string>
#include <vector>

namespace Steinberg {
namespace Vst {
namespace Korvo {

namespace {

// A versioned blob keeps what the user set, not what the meters showed last.
bool keptInVersionedBlob(const PluginBase& core, const PluginParameter& parameter)
{
    return core.stateVersion == 0 || !parameter.isMeter;
}

}  // namespace

tresult PLUGIN_API VST3Plugin::getState(IBStream* state)
{
    if (!core || !state)
        return kResultFalse;
    IBStreamer streamer(state, kLittleEndian);
    if (!streamer.writeInt64u(core->stateVersion))
        return kResultFalse;
    // The value each parameter was last set to: a smoothed one may still be gliding (or held
    // while bypassed), and the project keeps what the user set, which the controller shows.
    for (int32 i = 0; i < core->getPluginParameterCount(); ++i) {
        const PluginParameter* parameter = core->getPluginParameterByIndex(i);
        if (parameter && keptInVersionedBlob(*core, *parameter) && !streamer.writeDouble(parameter->readTargetValue()))
            return kResultFalse;
    }
    if (!streamer.writeInt16(isBypassed() ? 1 : 0))
        return kResultFalse;
    if (core->stateVersion != 0) {
        const std::string trailer = core->saveStateTrailer();
        if (!streamer.writeInt32u(static_cast<uint32>(trailer.size())) ||
            streamer.writeRaw(trailer.data(), static_cast<TSize>(trailer.size())) != static_cast<TSize>(trailer.size()))
            return kResultFalse;
    }
    return kResultOk;
}

namespace {

// Reads the zero word and one value per core parameter, in the core's order, handing each value
// to `apply`; false at the first read the stream cannot complete (what was read stays applied).
// Each value is kept within its parameter's range, and a stepped one (a list, an integer) on its
// nearest step, as the controller keeps them, so that core and controller hold the same value. A
// value that is no number would silence the output for good: it is skipped, and the parameter
// keeps its value.
template <class Apply>
bool readParameterValues(IBStreamer& streamer, PluginBase& core, Apply apply)
{
    uint64 reserved = 0;
    if (!streamer.readInt64u(reserved))
        return false;
    for (int32 i = 0; i < core.getPluginParameterCount(); ++i) {
        PluginParameter* parameter = core.getPluginParameterByIndex(i);
        if (!parameter)
            continue;
        double value = 0.0;
        if (!streamer.readDouble(value))
            return false;
        if (std::isnan(value))
            continue;
        const double kept = parameter->clampToRange(value);
        apply(*parameter, parameter->isContinuous() ? kept : std::round(kept));
    }
    return true;
}

// The longest trailer a versioned blob may carry.
constexpr uint32 kMaxTrailerBytes = 1 << 16;

// A versioned blob, read whole before anything is applied.
struct VersionedBlob {
    std::vector<double> values;  // per core parameter, in its order; NaN: keep the old value
    int16 bypass = 0;
    std::string trailer;
};

bool readVersionedBlob(IBStreamer& streamer, const PluginBase& core, VersionedBlob& blob)
{
    uint64 version = 0;
    if (!streamer.readInt64u(version) || version != core.stateVersion)
        return false;
    for (int32 i = 0; i < core.getPluginParameterCount(); ++i) {
        const PluginParameter* parameter = core.getPluginParameterByIndex(i);
        double value = std::nan("");
        if (parameter && keptInVersionedBlob(core, *parameter) && !streamer.readDouble(value))
            return false;
        blob.values.push_back(value);
    }
    uint32 length = 0;
    if (!streamer.readInt16(blob.bypass) || !streamer.readInt32u(length) || length > kMaxTrailerBytes)
        return false;
    blob.trailer.resize(length);
    if (length > 0 && streamer.readRaw(&blob.trailer[0], static_cast<TSize>(length)) != static_cast<TSize>(length))
        return false;
    return true;
}

}  // namespace

tresult VST3Plugin::setVersionedState(IBStream* state, bool intoController)
{
    IBStreamer streamer(state, kLittleEndian);
    VersionedBlob blob;
    if (!readVersionedBlob(streamer, *core, blob))
        return kResultFalse;
    // The core's own part first: when it refuses, nothing has changed.
    if (!intoController && !core->loadStateTrailer(blob.trailer))
        return kResultFalse;
    for (int32 i = 0; i < core->getPluginParameterCount(); ++i) {
        PluginParameter* parameter = core->getPluginParameterByIndex(i);
        const double value = blob.values[static_cast<size_t>(i)];
        if (!parameter || std::isnan(value))
            continue;
        const double kept = parameter->clampToRange(value);
        const double loaded = parameter->isContinuous() ? kept : std::round(kept);
        const auto id = static_cast<ParamID>(parameter->controlID);
        if (intoController) {
            if (Parameter* hostParameter = getParameterObject(id))
                EditControllerEx1::setParamNormalized(id, hostParameter->toNormalized(loaded));
        } else {
            parameter->controlValue.store(static_cast<float>(loaded));
            if (parameter->isContinuous() && parameter->smoothingEnabled)
                parameter->smoothingTarget.store(static_cast<float>(loaded), std::memory_order_seq_cst);
        }
    }
    bypassOn.store(blob.bypass != 0, std::memory_order_relaxed);
    if (!intoController)
        setParamNormalized(kBypassParamID, blob.bypass != 0 ? 1.0 : 0.0);
    return kResultOk;
}

tresult PLUGIN_API VST3Plugin::setState(IBStream* state)
{
    if (!core || !state)
        return kResultFalse;
    if (core->stateVersion != 0)
        return setVersionedState(state, false);
    IBStreamer streamer(state, kLittleEndian);
    const bool complete = readParameterValues(streamer, *core, [](PluginParameter& parameter, double value) {
        // The value itself, whatever the parameter's smoothing; a smoother that is still moving
        // is retargeted too, so it ends on the loaded value instead of overwriting it.
        const float loaded = static_cast<float>(value);
        parameter.controlValue.store(loaded);
        if (parameter.isContinuous() && parameter.smoothingEnabled)
            parameter.smoothingTarget.store(loaded, std::memory_order_seq_cst);
    });
    if (!complete)
        return kResultFalse;
    int16 bypass = 0;
    if (!streamer.readInt16(bypass)) {
        bypassOn.store(false, std::memory_order_relaxed);
        return kResultFalse;
    }
    // Any non-zero flag is bypassed, and is saved again as 1.
    bypassOn.store(bypass != 0, std::memory_order_relaxed);
    setParamNormalized(kBypassParamID, bypass != 0 ? 1.0 : 0.0);
    return kResultOk;
}

tresult PLUGIN_API VST3Plugin::setComponentState(IBStream* state)
{
    if (!core || !state)
        return kResultFalse;
    if (core->stateVersion != 0)
        return setVersionedState(state, true);
    IBStreamer streamer(state, kLittleEndian);
    const bool complete = readParameterValues(streamer, *core, [this](PluginParameter& parameter, double value) {
        const auto id = static_cast<ParamID>(parameter.controlID);
        if (Parameter* hostParameter = getParameterObject(id))
            EditControllerEx1::setParamNormalized(id, hostParameter->toNormalized(value));
    });
    if (!complete)
        return kResultFalse;
    int16 bypass = 0;
    if (!streamer.readInt16(bypass))
        return kResultFalse;
    bypassOn.store(bypass != 0, std::memory_order_relaxed);
    return kResultOk;
}

tresult VST3Plugin::setParamNormalizedFromFile(ParamID tag, ParamValue plainValue)
{
    Parameter* parameter = getParameterObject(tag);
    if (!parameter)
        return kResultFalse;
    return EditControllerEx1::setParamNormalized(tag, parameter->toNormalized(plainValue));
}

}  // namespace Korvo
}  // namespace Vst
}  // namespace Steinberg
