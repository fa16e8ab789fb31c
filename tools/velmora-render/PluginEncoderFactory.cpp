// createPluginEncoder: the factory of velmora-render proper, which hosts Velmora.vst3 through
// the VST3 interfaces. The hosting (module loading, bus negotiation, parameter changes, process
// calls and state streams) joins here from the test host library; until then every request
// fails with the encoder-unavailable error, so the renderer never pretends to have rendered.
#include "BlockEncoder.h"
#include "RenderError.h"

#include <filesystem>
#include <system_error>

namespace VelmoraRender {

std::unique_ptr<BlockEncoder> createPluginEncoder(const EncoderSetup& setup)
{
    std::error_code ignored;
    if (!setup.bundlePath.empty() && !std::filesystem::exists(setup.bundlePath, ignored))
        throw RenderError(ExitCode::encoderUnavailable, "no plug-in bundle at " + setup.bundlePath);
    throw RenderError(ExitCode::encoderUnavailable,
                      "this velmora-render cannot load Velmora.vst3 yet (VST3 hosting is not built in)");
}

}  // namespace VelmoraRender
