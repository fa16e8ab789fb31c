// Fuzzes Velmora Monitor's saved state through its loaded bundle: the input is a state blob as a
// host would hand back from a project (its trailer may name any file, which the plug-in then
// tries as an HRTF set off the audio thread). It goes to setState and to the controller, as a host
// restores; then the instance saves, restores what it saved, is set up and processes blocks.
// Whatever the blob, nothing may crash or hang, a saved state must restore to the same bytes,
// every controller value must stay a normalised number and the output must stay finite.
#include "FuzzBundle.h"
#include "ProcessBlock.h"

#include "public.sdk/source/common/memorystream.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;
using VelmoraFuzz::restore;

namespace {

// Two blocks of a loud first-order-and-more mix; the ears must come out finite.
void processBlocks(VST3Host::HostedPlugin& plugin)
{
    constexpr int32 kFrames = 96;
    if (!(plugin.setupProcessing(48000.0, kFrames) && plugin.setActive(true) && plugin.setProcessing(true)))
        return;
    VST3Host::ProcessBlock block(16, 2, kFrames, 48000.0);
    for (int c = 0; c < 16; ++c)
        for (int i = 0; i < kFrames; ++i)
            block.audio.input(c)[i] = (i % 7 == c % 7) ? 1.0f : -0.25f;
    for (int b = 0; b < 2; ++b) {
        block.run(*plugin.processor(), kFrames);
        for (int ear = 0; ear < 2; ++ear)
            for (int i = 0; i < kFrames; ++i)
                if (!std::isfinite(block.audio.output(ear)[i]))
                    __builtin_trap();  // a state made the headphone output not a number
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto plugin = VelmoraFuzz::FuzzBundle::get().newInstance();
    IComponent* component = plugin->component();
    IEditController* controller = plugin->controller();
    const std::vector<uint8_t> blob(data, data + size);

    restore(component, blob);
    {
        std::vector<uint8_t> copy = blob;
        MemoryStream stream(copy.data(), static_cast<TSize>(copy.size()));
        controller->setComponentState(&stream);
    }
    VelmoraFuzz::trapUnlessEveryValueIsNormalised(controller);
    VelmoraFuzz::trapUnlessTheSavedStateRestoresToItself(component);
    processBlocks(*plugin);
    return 0;
}
