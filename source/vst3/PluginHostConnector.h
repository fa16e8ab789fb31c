// PluginHostConnector: the core's way to the host side (IPluginHostConnector). Message 0 hands
// the controller a list of plain values, which reach the controller's parameters and the core
// through VST3Plugin::setParamNormalized; the host is not told, so nothing is recorded as
// automation. Owned by VST3Plugin from initialize to terminate; called on the host's main thread.
#pragma once

#include "PluginInterfaces.h"

namespace Steinberg {
namespace Vst {
namespace Korvo {

class VST3Plugin;

class PluginHostConnector : public IPluginHostConnector {
public:
    explicit PluginHostConnector(VST3Plugin* plugin) : plugin(plugin) {}

    void sendHostMessage(::HostMessage& hostMessage) override;

private:
    VST3Plugin* plugin;
};

}  // namespace Korvo
}  // namespace Vst
}  // namespace Steinberg
