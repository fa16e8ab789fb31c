// RecordingComponentHandler: the host's side of the controller's calls back (IComponentHandler,
// IComponentHandler2, IUnitHandler). It accepts every call and records it, so tests can see
// what the plug-in told the host. Owned by the test; the plug-in holds references only while
// it is initialised. Main thread.
#pragma once

#include "HostOwnedUnknown.h"

#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivstunits.h"

#include <vector>

namespace VST3Host {

class RecordingComponentHandler : public Steinberg::Vst::IComponentHandler,
                                  public Steinberg::Vst::IComponentHandler2,
                                  public Steinberg::Vst::IUnitHandler {
public:
    struct Edit {
        enum Kind { kBegin, kPerform, kEnd } kind;
        Steinberg::Vst::ParamID id;
        Steinberg::Vst::ParamValue value;
    };
    struct ProgramListChange {
        Steinberg::Vst::ProgramListID listId;
        Steinberg::int32 programIndex;
    };

    virtual ~RecordingComponentHandler() = default;

    Steinberg::tresult PLUGIN_API beginEdit(Steinberg::Vst::ParamID id) SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API performEdit(Steinberg::Vst::ParamID id,
                                              Steinberg::Vst::ParamValue valueNormalized) SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API endEdit(Steinberg::Vst::ParamID id) SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API restartComponent(Steinberg::int32 flags) SMTG_OVERRIDE;

    Steinberg::tresult PLUGIN_API setDirty(Steinberg::TBool state) SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API requestOpenEditor(Steinberg::FIDString name) SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API startGroupEdit() SMTG_OVERRIDE { return Steinberg::kResultOk; }
    Steinberg::tresult PLUGIN_API finishGroupEdit() SMTG_OVERRIDE { return Steinberg::kResultOk; }

    Steinberg::tresult PLUGIN_API notifyUnitSelection(Steinberg::Vst::UnitID unitId) SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API notifyProgramListChange(Steinberg::Vst::ProgramListID listId,
                                                          Steinberg::int32 programIndex) SMTG_OVERRIDE;

    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) SMTG_OVERRIDE;
    VST3HOST_OWNED_REFCOUNT

    std::vector<Edit> edits;
    std::vector<Steinberg::int32> restartFlags;
    std::vector<ProgramListChange> programListChanges;
    std::vector<Steinberg::Vst::UnitID> unitSelections;
    int dirtyCalls = 0;
    int editorRequests = 0;
};

}  // namespace VST3Host
