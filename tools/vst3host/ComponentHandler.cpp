/*
 * Turns the controller's calls back into entries at the end of public lists, or into counter
 * steps, and answers kResultOk, so the order within each list is the order of the calls. Nothing
 * here empties the lists: a test that looks at one phase clears them first or compares sizes.
 */
#include "ComponentHandler.h"

namespace VST3Host {

using namespace Steinberg;
using namespace Steinberg::Vst;

tresult PLUGIN_API RecordingComponentHandler::beginEdit(ParamID id)
{
    // Only kPerform entries carry a value; the 0.0 here and in endEdit merely fills the field.
    edits.push_back({Edit::kBegin, id, 0.0});
    return kResultOk;
}

tresult PLUGIN_API RecordingComponentHandler::performEdit(ParamID id, ParamValue valueNormalized)
{
    edits.push_back({Edit::kPerform, id, valueNormalized});
    return kResultOk;
}

tresult PLUGIN_API RecordingComponentHandler::endEdit(ParamID id)
{
    edits.push_back({Edit::kEnd, id, 0.0});
    return kResultOk;
}

tresult PLUGIN_API RecordingComponentHandler::restartComponent(int32 flags)
{
    restartFlags.push_back(flags);
    return kResultOk;
}

tresult PLUGIN_API RecordingComponentHandler::setDirty(TBool)
{
    ++dirtyCalls;
    return kResultOk;
}

tresult PLUGIN_API RecordingComponentHandler::requestOpenEditor(FIDString)
{
    ++editorRequests;
    return kResultOk;
}

tresult PLUGIN_API RecordingComponentHandler::notifyUnitSelection(UnitID unitId)
{
    unitSelections.push_back(unitId);
    return kResultOk;
}

tresult PLUGIN_API RecordingComponentHandler::notifyProgramListChange(ProgramListID listId, int32 programIndex)
{
    programListChanges.push_back({listId, programIndex});
    return kResultOk;
}

tresult PLUGIN_API RecordingComponentHandler::queryInterface(const TUID iid, void** obj)
{
    // FUnknown is a base of all three interfaces, so the cast has to name one of them;
    // IComponentHandler stands for the object's identity.
    QUERY_INTERFACE(iid, obj, FUnknown::iid, IComponentHandler)
    QUERY_INTERFACE(iid, obj, IComponentHandler::iid, IComponentHandler)
    QUERY_INTERFACE(iid, obj, IComponentHandler2::iid, IComponentHandler2)
    QUERY_INTERFACE(iid, obj, IUnitHandler::iid, IUnitHandler)
    *obj = nullptr;
    return kNoInterface;
}

}  // namespace VST3Host
