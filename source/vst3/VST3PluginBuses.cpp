// VST3Plugin's bus negotiation (main thread, processing stopped): a proposal is taken when the
// core supports the proposed input format as an input and the output format as an output; the
// audio buses are then rebuilt and named after their arrangements.
#include "VST3Plugin.h"

#include "SpeakerArrangements.h"

#include "pluginterfaces/vst/vstspeaker.h"

#include <string>

namespace Steinberg {
namespace Vst {
namespace Korvo {

namespace {

// "<arrangement name> Input" or "... Output", as UTF-16 for the bus.
std::u16string busName(SpeakerArrangement arrangement, const char* suffix)
{
    const std::string name = std::string(SpeakerArr::getSpeakerArrangementString(arrangement, false)) + suffix;
    return std::u16string(name.begin(), name.end());
}

const TChar* text(const std::u16string& s) { return reinterpret_cast<const TChar*>(s.c_str()); }

}  // namespace

tresult PLUGIN_API VST3Plugin::setBusArrangements(SpeakerArrangement* inputs, int32 numIns,
                                                  SpeakerArrangement* outputs, int32 numOuts)
{
    if (!core || numIns < 0 || numOuts < 0 || (numIns > 0 && !inputs) || (numOuts > 0 && !outputs))
        return kInvalidArgument;

    const uint32 kind = product.kind;
    if (kind == kSynthesizerKind) {
        if (numOuts < 1 || !core->hasSupportedOutputChannelFormat(getChannelFormatForSpkrArrangement(outputs[0])))
            return kResultFalse;
        removeAudioBusses();
        addAudioOutput(text(busName(outputs[0], " Output")), outputs[0]);
        if (numIns == 1 && numOuts == 1 && sidechainWanted)
            addAudioInput(STR16("AuxInput"), SpeakerArr::kStereo, kAux);
        return kResultTrue;
    }

    if (kind == kEffectKind && (numIns == 1 || numIns == 2) && numOuts == 1) {
        const uint32_t in = getChannelFormatForSpkrArrangement(inputs[0]);
        const uint32_t out = getChannelFormatForSpkrArrangement(outputs[0]);
        // Each side is judged on its own, as in the core's declared combinations.
        const bool inputTaken =
            core->hasSupportedInputChannelFormat(in) || core->acceptsInputChannelCount(getChannelCount(inputs[0]));
        if (!inputTaken || !core->hasSupportedOutputChannelFormat(out))
            return kResultFalse;
        removeAudioBusses();
        addAudioInput(text(busName(inputs[0], " Input")), inputs[0]);
        addAudioOutput(text(busName(outputs[0], " Output")), outputs[0]);
        if (numIns == 2 && sidechainWanted)
            addAudioInput(STR16("AuxInput"), SpeakerArr::kStereo, kAux);
        return kResultTrue;
    }

    // Other bus counts: the buses fall back to a stereo pair and the proposal is refused.
    removeAudioBusses();
    addAudioInput(STR16("Stereo In"), SpeakerArr::kStereo);
    addAudioOutput(STR16("Stereo Out"), SpeakerArr::kStereo);
    return kResultFalse;
}

}  // namespace Korvo
}  // namespace Vst
}  // namespace Steinberg
