// VST3ControllerConnector: the edit controller side of the GUI connector (IEditControllerConnector)
// for VST3Plugin. Values go through VST3Plugin's own setParamNormalized, so the core has each one
// at once; the host hears the user's gestures through the SDK's beginEdit, performEdit and
// endEdit, which reach the host's component handler. An ID the controller has no parameter for
// is not passed on to the host. Owned by VST3Plugin from initialize to terminate; the plug-in is
// not owned. UI thread.
#pragma once

#include "GUIInterfaces.h"

namespace Steinberg {
namespace Vst {
namespace Korvo {

class VST3Plugin;

class VST3ControllerConnector : public IEditControllerConnector {
public:
    explicit VST3ControllerConnector(VST3Plugin* plugin) : plugin(plugin) {}

    void setParameterNormalized(uint32_t id, double normalizedValue) override;
    bool beginEdit(uint32_t id) override;
    bool performEdit(uint32_t id, double normalizedValue) override;
    bool endEdit(uint32_t id) override;
    bool getParameterNormalized(uint32_t id, double& normalizedValue) const override;
    bool getParameterPlain(uint32_t id, double& plainValue) const override;

private:
    VST3Plugin* plugin;
};

}  // namespace Korvo
}  // namespace Vst
}  // namespace Steinberg
