// VST3UpdateHandler: forwards changes of one controller parameter to the editor's binding record
// of that parameter. The editor makes one per bound parameter and registers it as a dependent of
// the SDK parameter object, so a change from any source (host, automation, state, editor) reaches
// the controls. Neither the receiver nor the controller is owned; the editor removes the handler
// before either goes. Host main thread (the SDK delivers dependents' updates there).
//
// Receiver is the editor's binding record: it names its parameter in `parameter.controlID` and
// takes `updateFromNormalized(float value, sender)`, where a null sender means the plug-in.
#pragma once

#include "base/source/fobject.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

namespace Steinberg {
namespace Vst {
namespace Korvo {

template <typename Receiver>
class VST3UpdateHandler : public FObject {
public:
    VST3UpdateHandler(Receiver* receiver, IEditController* controller) : receiver(receiver), controller(controller) {}

    void PLUGIN_API update(FUnknown*, int32 message) SMTG_OVERRIDE
    {
        if (message != IDependent::kChanged || !receiver || !controller)
            return;
        const auto id = static_cast<ParamID>(receiver->parameter.controlID);
        receiver->updateFromNormalized(static_cast<float>(controller->getParamNormalized(id)), nullptr);
    }

    Receiver* receiver;
    IEditController* controller;
};

}  // namespace Korvo
}  // namespace Vst
}  // namespace Steinberg
