#include "PluginHostConnector.h"

#include "VST3Plugin.h"

#include <vector>

namespace Steinberg {
namespace Vst {
namespace Korvo {

void PluginHostConnector::sendHostMessage(::HostMessage& hostMessage)
{
    if (!plugin || hostMessage.hostMessage != 0)
        return;
    // A copy: applying a value may lead the core to change the list it sent.
    const std::vector<GUIParameter> values = hostMessage.guiParameters;
    for (const GUIParameter& value : values) {
        const auto id = static_cast<ParamID>(value.controlID);
        plugin->setParamNormalized(id, plugin->plainParamToNormalized(id, value.actualValue));
    }
}

}  // namespace Korvo
}  // namespace Vst
}  // namespace Steinberg
