// Fuzzes the saved state through the loaded bundle: the input is a state blob as a host would
// hand back from a project. It goes to setState and to the controller's setComponentState and
// setState, as a host restores; then the instance saves, restores what it saved and processes a
// block. Whatever the blob, nothing may crash, a saved state must restore to the same bytes,
// and every controller value must stay a normalised number. (A refused blob may still have
// applied the values it holds: a short blob applies those it has.)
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

void processOneBlock(VST3Host::HostedPlugin& plugin)
{
    constexpr int32 kFrames = 16;
    if (!(plugin.setupProcessing(48000.0, kFrames) && plugin.setActive(true) && plugin.setProcessing(true)))
        return;
    VST3Host::ProcessBlock block(1, 16, kFrames, 48000.0);
    const float start[] = {1.0f, -0.5f, 0.25f};
    for (int i = 0; i < kFrames; ++i)
        block.audio.input(0)[i] = i < 3 ? start[i] : 0.0f;
    block.run(*plugin.processor(), kFrames);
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
    {
        std::vector<uint8_t> copy = blob;
        MemoryStream stream(copy.data(), static_cast<TSize>(copy.size()));
        controller->setState(&stream);
    }
    VelmoraFuzz::trapUnlessEveryValueIsNormalised(controller);

    VelmoraFuzz::trapUnlessTheSavedStateRestoresToItself(component);
    processOneBlock(*plugin);
    return 0;
}
