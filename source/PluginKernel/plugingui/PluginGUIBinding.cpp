// PluginGUI: binding controls to parameters and the value flow both ways; see PluginGUI.h.
#include "PluginGUI.h"

#include "CXYPadEx.h"
#include "DecimalText.h"
#include "vstgui/controls/COptionMenu.h"
#include "vstgui/controls/CTextLabel.h"
#include "vstgui/views/CFrame.h"

#include <algorithm>
#include <cmath>

namespace VSTGUI {

namespace {

// Keeps one shared value record per controlID and moves values between the controls, those records
// and the connector. A control given a tag is bound to its record and then synced from the
// connector; a tag change or its removal from the frame undoes the binding. An ordinary user
// change enters at valueChanged, passes the connector's filter, updates the record so its other
// controls can follow, and leaves through report. Host edits are counted per parameter, so
// gestures that overlap reach the host as a single begin and end. Meter controls are also listed
// apart, each entry holding one reference that must be given back when it leaves the list.
bool removeFirst(std::vector<CControl*>& list, CControl* control)
{
    const auto it = std::find(list.begin(), list.end(), control);
    if (it == list.end())
        return false;
    list.erase(it);
    control->forget();
    return true;
}

} // namespace

// --- records ---

const PluginParameter* PluginGUI::findParameterCopy(int32_t controlID) const
{
    for (const auto& copy : parameterCopies)
        if (copy && copy->controlID == controlID)
            return copy.get();
    return nullptr;
}

ControlUpdateReceiver* PluginGUI::getControlUpdateReceiver(int32_t controlID) const
{
    // -1 is the tag of an untagged control, so it never names a record.
    if (controlID == -1)
        return nullptr;
    const auto it = receivers.find(controlID);
    return it == receivers.end() ? nullptr : it->second.get();
}

// Safe to repeat for the same meter: the search keeps a second bind from adding another entry and
// another reference, which a single unbind would not balance.
void PluginGUI::bind(CControl* control, int32_t controlID)
{
    const PluginParameter* copy = findParameterCopy(controlID);
    if (copy && copy->isMeter && std::find(meterControls.begin(), meterControls.end(), control) == meterControls.end()) {
        control->remember();
        meterControls.push_back(control);
    }
    // The first control of an ID creates the record and later ones share it. The parameter copy
    // may be null here, so a tag without a parameter still gets a record.
    std::unique_ptr<ControlUpdateReceiver>& record = receivers[controlID];
    if (!record) {
        record = std::make_unique<ControlUpdateReceiver>(controlID, copy);
        if (controlID == kScaleGUITag)
            record->setPluginChangeObserver([this](ControlUpdateReceiver& scale) { scaleFromPlugin(scale); });
    }
    record->addControl(control);
}

void PluginGUI::unbind(CControl* control, int32_t controlID)
{
    // The record stays in the map even when its last control leaves, so a later bind of the same
    // ID finds it again with its observer.
    if (ControlUpdateReceiver* record = getControlUpdateReceiver(controlID))
        record->removeControl(control);
    removeFirst(meterControls, control);
}

void PluginGUI::releaseBindings()
{
    // The records let go of their controls first; the loop then returns the references bind took
    // for the meter list, and clearing the list prevents a second release.
    receivers.clear();
    for (CControl* meter : meterControls)
        meter->forget();
    meterControls.clear();
}

void PluginGUI::controlTagDidChange(CControl* control)
{
    // A control that reports to another listener, such as a sub-controller, is left unbound here.
    if (!control || control->getTag() == -1 || control->getListener() != this)
        return;
    const int32_t tag = control->getTag();
    if (auto* pad = dynamic_cast<CXYPadEx*>(control); pad && tag == kXYPadTag) {
        // The pad is bound to the parameters of its axes, not to its own tag.
        for (const int32_t axisTag : {pad->controlTagX, pad->controlTagY}) {
            if (axisTag == -1)
                continue;
            bind(pad, axisTag);
            syncGUIControl(static_cast<uint32_t>(axisTag));
        }
        return;
    }
    bind(control, tag);
    // Syncing has to follow bind, since it is the record that carries the connector's current
    // value to the new control.
    syncGUIControl(static_cast<uint32_t>(tag));
}

void PluginGUI::controlTagWillChange(CControl* control)
{
    if (!control || control->getTag() == -1 || control->getListener() != this)
        return;
    // The control must still carry its old tag at this point, as that tag is what finds the record
    // to leave; controlTagDidChange then binds it under the new one.
    ControlUpdateReceiver* record = getControlUpdateReceiver(control->getTag());
    if (!record)
        return;
    record->removeControl(control);
    removeFirst(meterControls, control);
}

void PluginGUI::onViewRemoved(CFrame* /*frame*/, CView* view)
{
    // Tested before the cast to CControl, because a custom view need not be a control and would
    // otherwise stay registered with the connector after its removal.
    if (auto* custom = dynamic_cast<ICustomView*>(view); custom && connector)
        connector->removeCustomView(custom);
    auto* control = dynamic_cast<CControl*>(view);
    if (!control || control->getTag() == -1)
        return;
    if (auto* pad = dynamic_cast<CXYPadEx*>(control)) {
        for (const int32_t axisTag : {pad->controlTagX, pad->controlTagY})
            if (axisTag != -1)
                unbind(pad, axisTag);
        return;
    }
    unbind(control, control->getTag());
}

// --- plug-in to GUI ---

void PluginGUI::syncGUIControl(uint32_t controlID)
{
    // An unsigned 0xFFFFFFFF turns into -1 here, the value for no control.
    const auto id = static_cast<int32_t>(controlID);
    if (id == -1)
        return;
    ControlUpdateReceiver* record = getControlUpdateReceiver(id);
    if (connector && record)
        record->updateFromNormalized(static_cast<float>(connector->getParameterNormalized(id)), nullptr);
    // The record's observer has sized the editor when the value changed; a value equal to the
    // record's has still to be applied once.
    if (id == kScaleGUITag && record) {
        const auto index = static_cast<int32_t>(record->parameter.controlValue.load());
        if (index != appliedScaleIndex)
            scaleGUISize(static_cast<uint32_t>(index));
    }
}

void PluginGUI::scaleFromPlugin(const ControlUpdateReceiver& record)
{
    // The host's value of "Scale GUI" sizes the editor as its own menu does, at the next timer
    // tick: a burst of automation resizes the host's window once, to the latest size, and a
    // value that names the size already shown asks the host for nothing.
    pendingScaleIndex = static_cast<int32_t>(record.parameter.controlValue.load());
}

void PluginGUI::updateGUIControlVST(int32_t controlID, float normalizedValue)
{
    if (ControlUpdateReceiver* record = getControlUpdateReceiver(controlID))
        record->updateFromNormalized(normalizedValue, nullptr);
}

// --- GUI to plug-in ---

void PluginGUI::setVSTParameterFromGUIControl(CControl*, int32_t controlID, float actualValue, float normalizedValue)
{
    if (connector)
        connector->setParameterFromGUI(controlID, actualValue, normalizedValue);
}

void PluginGUI::valueChanged(CControl* control)
{
    if (!control)
        return;
    const int32_t tag = control->getTag();
    // When the connector answers true the change ends here: no record is updated and nothing is
    // reported to the host.
    if (connector && connector->filterControlChange(tag, control->getValueNormalized()))
        return;

    if (tag == kScaleGUITag) {
        scaleGUISize(static_cast<uint32_t>(static_cast<int32_t>(control->getValue())));
        if (ControlUpdateReceiver* record = getControlUpdateReceiver(tag)) {
            const float normalized = control->getValueNormalized();
            record->updateFromNormalized(normalized, control);
            report(control, tag, record->toActual(normalized), normalized);
        }
        return;
    }
    if (tag == kPresetWriterTag) {
        writeToPresetFile();
        // The button returns to 0 at once, while the file path arrives later through the dialog's
        // callback. This tag is not reported as a parameter change.
        control->setValue(0.f);
        control->invalid();
        return;
    }
    if (dynamic_cast<CXYPadEx*>(control)) {
        valueChangedByXYPad(control);
        return;
    }

    ControlUpdateReceiver* record = getControlUpdateReceiver(tag);
    if (record && dynamic_cast<CTextLabel*>(control)) {
        valueChangedByTextLabel(control, *record);
        return;
    }
    const float normalized = control->getValueNormalized();
    // Without a record there is no range to convert with, so the report carries 0 as the actual
    // value beside the control's normalised one.
    float actual = 0.f;
    if (record) {
        record->updateFromNormalized(normalized, control);
        actual = record->toActual(normalized);
    }
    report(control, tag, actual, normalized);
}

void PluginGUI::valueChangedByXYPad(CControl* control)
{
    auto* pad = static_cast<CXYPadEx*>(control);
    float x, y;
    // The pad packs both coordinates into its single float value. If y unpacks as 0.25, the Y
    // parameter receives 0.75. Both axes are updated and reported on each change, even when just
    // one of them moved.
    CXYPad::calculateXY(pad->getValue(), x, y);
    // X first, then Y with its axis turned: the top edge is normalised 1.
    const std::pair<int32_t, float> axes[] = {{pad->controlTagX, x}, {pad->controlTagY, 1.f - y}};
    for (const auto& [axisTag, normalized] : axes) {
        if (axisTag == -1)
            continue;
        float actual = 0.f;
        if (ControlUpdateReceiver* record = getControlUpdateReceiver(axisTag)) {
            record->updateFromNormalized(normalized, pad);
            actual = record->toActual(normalized);
        }
        report(pad, axisTag, actual, normalized);
    }
}

void PluginGUI::valueChangedByTextLabel(CControl* control, ControlUpdateReceiver& record)
{
    auto* label = static_cast<CTextLabel*>(control);
    PluginParameter& parameter = record.parameter;
    double typed = 0.0;
    // A number as users write it, with or without the units the field shows.
    if (!readTypedDecimal(label->getText(), parameter.controlUnits, typed)) {
        // Not a number: the field shows the value it had, and nothing is reported.
        label->setText(parameter.getControlValueAsString());
        label->invalid();
        return;
    }
    // Within the range, whichever way it runs (a number too large for a double is its infinity).
    const double low = std::min(parameter.minValue, parameter.maxValue);
    // std::clamp requires low <= high, hence the sorting. With minValue 10 and maxValue -10 the
    // limits become -10 and 10, and a typed 25 is stored as 10.
    const double high = std::max(parameter.minValue, parameter.maxValue);
    const float limited = static_cast<float>(std::clamp(typed, low, high));
    record.updateFromActual(limited, label);
    // Read back after the update, so the field shows the limited value in the parameter's own
    // format instead of what was typed.
    label->setText(parameter.getControlValueAsString());
    label->invalid();
    report(control, control->getTag(), limited, parameter.readNormalized());
}

// --- the host's edit gesture ---

std::vector<int32_t> PluginGUI::gestureIDs(CControl* control) const
{
    if (auto* pad = dynamic_cast<CXYPadEx*>(control)) {
        std::vector<int32_t> axes;
        for (const int32_t axisTag : {pad->controlTagX, pad->controlTagY})
            if (axisTag != -1)
                axes.push_back(axisTag);
        return axes;
    }
    const int32_t tag = control->getTag();
    if (tag == -1 || tag == kPresetWriterTag)
        return {};
    return {tag};
}

void PluginGUI::controlBeginEdit(CControl* control)
{
    // A text field is edited while the user types and a menu while its list is open: their one
    // change is bracketed on its own when it comes, so the host does not record the waiting.
    if (!control || !connector || dynamic_cast<CTextLabel*>(control) || dynamic_cast<COptionMenu*>(control))
        return;
    // A second begin without an end is ignored; otherwise the edit counts would rise twice and
    // fall once, leaving the host's edit open.
    if (gestures.count(control))
        return;
    // An entry is made even when the ID list is empty, because its presence is what tells report
    // that a gesture is under way.
    std::vector<int32_t>& ids = gestures[control];
    ids = gestureIDs(control);
    for (const int32_t id : ids)
        beginHostEdit(id);
}

void PluginGUI::controlEndEdit(CControl* control)
{
    const auto it = gestures.find(control);
    if (it == gestures.end())
        return;
    // The IDs stored at the begin are the ones ended, so a tag changed in mid-gesture still closes
    // the edits that were opened. They are moved out first because erase destroys the entry.
    const std::vector<int32_t> ids = std::move(it->second);
    gestures.erase(it);
    for (const int32_t id : ids)
        endHostEdit(id);
}

void PluginGUI::report(CControl* control, int32_t controlID, double actualValue, double normalizedValue)
{
    if (!connector)
        return;
    // A dragged knob already has its gesture open and just sends values; a text label or menu has
    // none, so its single change gets its own begin and end.
    const bool ownGesture = !gestures.count(control);
    if (ownGesture)
        beginHostEdit(controlID);
    connector->setParameterFromGUI(controlID, actualValue, normalizedValue);
    if (ownGesture)
        endHostEdit(controlID);
}

void PluginGUI::beginHostEdit(int32_t controlID)
{
    // Two controls holding the same parameter take the count 0 to 1 to 2, and the host hears the
    // first step alone; on the way back it hears the step from 1 to 0.
    if (openHostEdits[controlID]++ == 0 && connector)
        connector->beginParameterEdit(controlID);
}

void PluginGUI::endHostEdit(int32_t controlID)
{
    const auto it = openHostEdits.find(controlID);
    if (it == openHostEdits.end())
        return;
    if (--it->second == 0) {
        openHostEdits.erase(it);
        if (connector)
            connector->endParameterEdit(controlID);
    }
}

void PluginGUI::endAllGestures()
{
    gestures.clear();
    // An ID is ended once whatever its count, matching the one begin the host received for it.
    for (const auto& [id, count] : openHostEdits)
        if (connector && count > 0)
            connector->endParameterEdit(id);
    openHostEdits.clear();
}

// --- hit tests ---

namespace {
bool isShown(const CView* view)
{
    // A control counts as hidden when it or a view above it is invisible or fully transparent.
    for (; view; view = view->getParentView())
        if (!view->isVisible() || !(view->getAlphaValue() > 0.f))
            return false;
    return true;
}
} // namespace

CControl* PluginGUI::getControl_WithMouseCoords(const CPoint& where) const
{
    for (const auto& [id, record] : receivers) {
        for (CControl* control : record->getControls()) {
            if (!isShown(control))
                continue;
            // A copy is needed since frameToLocal changes the point in place, and each control
            // needs the frame position afresh.
            CPoint local(where);
            control->frameToLocal(local);
            const CRect& size = control->getViewSize();
            // Right and bottom edges are excluded, so of two neighbours spanning 0 to 100 and 100
            // to 200, x = 100 hits the second.
            if (local.x >= size.left && local.x < size.right && local.y >= size.top && local.y < size.bottom)
                return control;
        }
    }
    return nullptr;
}

int32_t PluginGUI::getControlID_WithMouseCoords(const CPoint& where) const
{
    const CControl* control = getControl_WithMouseCoords(where);
    // A reserved tag gives the same -1 as a miss, so callers do not take it for a parameter ID.
    if (!control || isReservedTag(control->getTag()))
        return -1;
    return control->getTag();
}

} // namespace VSTGUI
