// ControlUpdateReceiver; see ControlUpdateReceiver.h.
#include "ControlUpdateReceiver.h"

#include "CXYPadEx.h"
#include "vstgui/controls/COptionMenu.h"
#include "vstgui/controls/CTextLabel.h"
#include "vstgui/controls/CVuMeter.h"

#include <algorithm>

namespace VSTGUI {

namespace {
// Returns the whole parameter in one expression, so the constructor can build its member from
// either case in the initialiser list.
PluginParameter recordParameter(int32_t controlID, const PluginParameter* source)
{
    if (source)
        return PluginParameter(*source);
    PluginParameter unbound;
    unbound.controlID = controlID;
    return unbound;
}
} // namespace

ControlUpdateReceiver::ControlUpdateReceiver(int32_t controlID, const PluginParameter* source)
    : parameter(recordParameter(controlID, source)), isBound(source != nullptr)
{
}

ControlUpdateReceiver::~ControlUpdateReceiver()
{
    for (CControl* control : controls)
        control->forget();
}

void ControlUpdateReceiver::addControl(CControl* control)
{
    // A control may be offered twice, for instance a pad with the same tag on both axes. It must
    // hold one entry and one reference, as removeControl gives back just one.
    if (!control || hasControl(control))
        return;
    control->remember();
    controls.push_back(control);
    if (isBound)
        control->setDefaultValue(static_cast<float>(parameter.defaultNormalized()));
}

bool ControlUpdateReceiver::removeControl(CControl* control)
{
    const auto it = std::find(controls.begin(), controls.end(), control);
    if (it == controls.end())
        return false;
    // The entry goes before the reference, since forget may destroy the control and the list must
    // not keep a dangling pointer.
    controls.erase(it);
    control->forget();
    return true;
}

bool ControlUpdateReceiver::hasControl(const CControl* control) const
{
    return std::find(controls.begin(), controls.end(), control) != controls.end();
}

bool ControlUpdateReceiver::isEditing() const
{
    return std::any_of(controls.begin(), controls.end(), [](const CControl* c) { return c->isEditing(); });
}

float ControlUpdateReceiver::toActual(float normalizedValue) const
{
    // The comparison is in single precision because the incoming value is a float. The shortcut
    // avoids the rounding of a trip through the normalised range.
    if (isBound && normalizedValue == static_cast<float>(parameter.defaultNormalized()))
        return static_cast<float>(parameter.defaultValue);
    return static_cast<float>(parameter.normalizedToPlain(normalizedValue));
}

void ControlUpdateReceiver::updateFromNormalized(float normalizedValue, CControl* sender)
{
    // The order of the conditions matters: updateFromActual must run for every sender, and the
    // observer is called after the value has been stored, so it can read it from the record.
    if (updateFromActual(toActual(normalizedValue), sender) && !sender && pluginChangeObserver)
        pluginChangeObserver(*this);
}

bool ControlUpdateReceiver::updateFromActual(float actualValue, CControl* sender)
{
    if (!sender && isEditing())
        return false;
    // Stored before anything is shown, because show takes its value from the parameter and not
    // from an argument.
    parameter.writeValue(actualValue);
    // A copy: showing a value may run code that binds or unbinds controls.
    const std::vector<CControl*> shown = controls;
    // The sender already shows its own value; writing it back could disturb what the user is
    // doing.
    for (CControl* control : shown)
        if (control != sender)
            show(control);
    return true;
}

void ControlUpdateReceiver::show(CControl* control)
{
    if (dynamic_cast<CVuMeter*>(control))
        return; // meters follow the timer
    if (auto* label = dynamic_cast<CTextLabel*>(control)) {
        label->setText(parameter.getControlValueAsString());
    } else if (auto* menu = dynamic_cast<COptionMenu*>(control)) {
        // The entries are rebuilt from the parameter's strings on each update. The value set
        // afterwards is the index into that list, so the entries have to exist first.
        menu->removeAllEntry();
        for (size_t i = 0; i < parameter.stringList.size(); ++i)
            menu->addEntry(parameter.stringList[i], static_cast<int32_t>(i));
        menu->setValue(parameter.controlValue.load());
    } else if (auto* pad = dynamic_cast<CXYPadEx*>(control)) {
        // A pad packs both axes into one value. It is unpacked, the axis this record stands for is
        // replaced, and the other axis keeps its position. Y runs downwards in the pad: a stored
        // 0.25 is normalised 0.75.
        float x, y;
        CXYPad::calculateXY(pad->getValue(), x, y);
        float yNormalized = 1.f - y;
        if (pad->controlTagX == parameter.controlID)
            x = static_cast<float>(parameter.readNormalized());
        if (pad->controlTagY == parameter.controlID)
            yNormalized = static_cast<float>(parameter.readNormalized());
        // A pad lacking one of its axes keeps its value, and so does one being dragged.
        if (pad->controlTagX >= 0 && pad->controlTagY >= 0 && !pad->isEditing())
            pad->setValue(CXYPad::calculateValue(x, 1.f - yNormalized));
    } else if (!control->isEditing()) {
        control->setValueNormalized(static_cast<float>(parameter.readNormalized()));
    }
    control->invalid();
}

} // namespace VSTGUI
