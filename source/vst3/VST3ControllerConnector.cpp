// VST3ControllerConnector; see VST3ControllerConnector.h.
#include "VST3ControllerConnector.h"

#include "VST3Plugin.h"

namespace Steinberg {
namespace Vst {
namespace Korvo {

// Changes the controller's value without opening a gesture towards the host; that takes beginEdit,
// performEdit and endEdit.
void VST3ControllerConnector::setParameterNormalized(uint32_t id, double normalizedValue)
{
    plugin->setParamNormalized(id, normalizedValue);
}

bool VST3ControllerConnector::beginEdit(uint32_t id)
{
    return plugin->getParameterObject(id) && plugin->beginEdit(id) == kResultOk;
}

bool VST3ControllerConnector::performEdit(uint32_t id, double normalizedValue)
{
    // The SDK's performEdit only reports the value to the host's handler and does not store it in
    // the parameter, so the controller's own value has to be set through setParameterNormalized().
    return plugin->getParameterObject(id) && plugin->performEdit(id, normalizedValue) == kResultOk;
}

bool VST3ControllerConnector::endEdit(uint32_t id)
{
    return plugin->getParameterObject(id) && plugin->endEdit(id) == kResultOk;
}

bool VST3ControllerConnector::getParameterNormalized(uint32_t id, double& normalizedValue) const
{
    // A core that feeds its editor's meters itself answers for them, whatever the host passes on.
    if (PluginBase* core = plugin->getPluginCore())
        if (core->readMeterForEditor(static_cast<int32_t>(id), normalizedValue))
            return true;
    // Reached when there is no core or the core does not answer for this ID. For an unknown ID the
    // result is false and this function writes no value.
    Parameter* parameter = plugin->getParameterObject(id);
    if (!parameter)
        return false;
    normalizedValue = parameter->getNormalized();
    return true;
}

bool VST3ControllerConnector::getParameterPlain(uint32_t id, double& plainValue) const
{
    Parameter* parameter = plugin->getParameterObject(id);
    if (!parameter)
        return false;
    // The parameter's own conversion is used, so a tapered one follows its curve. Unlike the
    // normalised getter, this one does not ask the core for meters.
    plainValue = parameter->toPlain(parameter->getNormalized());
    return true;
}

}  // namespace Korvo
}  // namespace Vst
}  // namespace Steinberg
