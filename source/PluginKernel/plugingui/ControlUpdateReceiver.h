// ControlUpdateReceiver: the binding record of one control ID, which holds the GUI's own copy of
// the parameter with that ID and the controls that show it. A change from a control or from the
// plug-in is stored in the copy and shown on the record's other controls, each by its kind (text,
// list, XY pad, meter, any other control); a change from the plug-in is dropped while the user
// edits one of the controls, so an edited control does not fight the echo of its own change.
// A record of an ID no plug-in parameter has is unbound: its copy is a default parameter
// (0 to 1, linear) that carries the ID.
// Owned by the GUI controller (PluginGUI); holds one reference to each of its controls. UI thread.
#pragma once

#include "PluginParameter.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace VSTGUI {

class CControl;

class ControlUpdateReceiver {
public:
    // Told of a change from the plug-in that the record took (not dropped).
    using PluginChangeObserver = std::function<void(ControlUpdateReceiver&)>;

    // A record of controlID: a copy of source, or an unbound one without it.
    ControlUpdateReceiver(int32_t controlID, const PluginParameter* source);
    ~ControlUpdateReceiver();
    ControlUpdateReceiver(const ControlUpdateReceiver&) = delete;
    ControlUpdateReceiver& operator=(const ControlUpdateReceiver&) = delete;

    // Remembers the control (once) and, when bound, gives it the parameter's normalised default.
    void addControl(CControl* control);
    // Lets go of the control's first occurrence; false when it was not here.
    bool removeControl(CControl* control);
    bool hasControl(const CControl* control) const;
    const std::vector<CControl*>& getControls() const { return controls; }
    // Whether the user is editing one of the controls.
    bool isEditing() const;

    // The plain value of a normalised one; the normalised default gives the exact default.
    float toActual(float normalizedValue) const;
    // A null sender means the change comes from the plug-in (the editor's forwarders call this
    // so); the observer then hears of it, unless it was dropped.
    void updateFromNormalized(float normalizedValue, CControl* sender);
    // False when the change was dropped (from the plug-in while a control is edited).
    bool updateFromActual(float actualValue, CControl* sender);
    void setPluginChangeObserver(PluginChangeObserver observer) { pluginChangeObserver = std::move(observer); }

    PluginParameter parameter;
    const bool isBound;

private:
    void show(CControl* control);

    std::vector<CControl*> controls;
    PluginChangeObserver pluginChangeObserver;
};

} // namespace VSTGUI
