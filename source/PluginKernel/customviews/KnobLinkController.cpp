// KnobLinkController; see KnobLinkController.h.
#include "KnobLinkController.h"

#include "vstgui/controls/CAnimKnob.h"
#include "vstgui/controls/CTextButton.h"

#include <algorithm>

namespace VSTGUI {

// Stands between a container's controls and the parent controller as their listener. Views are
// sorted into switch and knobs as they are built; from then on each value change passes through
// here, is copied to the group if the link is on, and goes on to the parent.
KnobLinkController::KnobLinkController(IController* parent) : parentController(parent) {}

void KnobLinkController::valueChanged(CControl* control)
{
    if (control && control == linkSwitch) {
        linkOn = control->getValueNormalized() != 0;
    } else if (linkOn && std::find(linkedKnobs.begin(), linkedKnobs.end(), control) != linkedKnobs.end()) {
        // Normalised values let knobs of different ranges follow each other: 5 in 0..10 puts a
        // 0..200 knob at 100.
        for (CControl* knob : linkedKnobs) {
            if (knob == control)
                continue;
            // Setting a value does not notify the listener, so the parent is called directly and
            // this method is not re-entered.
            knob->setValueNormalized(control->getValueNormalized());
            if (parentController)
                parentController->valueChanged(knob);
            knob->invalid();
        }
    }
    if (parentController)
        parentController->valueChanged(control);
}

void KnobLinkController::controlBeginEdit(CControl* control)
{
    if (parentController)
        parentController->controlBeginEdit(control);
}

void KnobLinkController::controlEndEdit(CControl* control)
{
    if (parentController)
        parentController->controlEndEdit(control);
}

void KnobLinkController::controlTagWillChange(CControl* control)
{
    if (!control || !parentController)
        return;
    // The listener is swapped only for the call. Putting this controller back afterwards matters:
    // otherwise later changes would go straight to the parent and the link would never see them.
    control->setListener(parentController);
    parentController->controlTagWillChange(control);
    control->setListener(this);
}

void KnobLinkController::controlTagDidChange(CControl* control)
{
    if (!control || !parentController)
        return;
    control->setListener(parentController);
    parentController->controlTagDidChange(control);
    control->setListener(this);
}

CView* KnobLinkController::createView(const UIAttributes& attributes, const IUIDescription* description)
{
    return parentController ? parentController->createView(attributes, description) : nullptr;
}

CView* KnobLinkController::verifyView(CView* view, const UIAttributes& /*attributes*/,
                                      const IUIDescription* /*description*/)
{
    // The casts accept derived classes, so a TextButtonEx becomes the switch and a CustomKnobView
    // joins the group. A later text button replaces an earlier one, and its current value sets the
    // link's initial state.
    if (auto* button = dynamic_cast<CTextButton*>(view)) {
        linkSwitch = button;
        linkOn = button->getValueNormalized() != 0;
    } else if (auto* knob = dynamic_cast<CAnimKnob*>(view)) {
        linkedKnobs.push_back(knob);
    }
    return view;
}

} // namespace VSTGUI
