// KnobLinkController: the sub-controller of a view container whose knobs move together while its
// link switch (a text button) is on. It sees every view built in the container (verifyView):
// the text button becomes the switch, the knobs join the group. With the link on, moving one
// knob sets every other knob of the group to the same normalised value; the parent controller
// hears of each linked knob, then of the moved one. Everything else goes to the parent.
// The container owns it (as its sub-controller); it owns neither the parent nor the controls,
// which live in the same container. UI thread only.
#pragma once

#include "vstgui/uidescription/IController.h"

#include <vector>

namespace VSTGUI {

class CControl;

class KnobLinkController : public IController {
public:
    explicit KnobLinkController(IController* parentController);

    bool isLinkOn() const { return linkOn; }
    CControl* getLinkSwitch() const { return linkSwitch; }
    const std::vector<CControl*>& getLinkedKnobs() const { return linkedKnobs; }

    // IControlListener
    void valueChanged(CControl* control) override;
    void controlBeginEdit(CControl* control) override;
    void controlEndEdit(CControl* control) override;
    // The parent binds the control as one of its own: it sees itself as the listener meanwhile.
    void controlTagWillChange(CControl* control) override;
    void controlTagDidChange(CControl* control) override;

    // IController
    CView* createView(const UIAttributes& attributes, const IUIDescription* description) override;
    CView* verifyView(CView* view, const UIAttributes& attributes, const IUIDescription* description) override;

private:
    IController* parentController;
    CControl* linkSwitch{nullptr};
    std::vector<CControl*> linkedKnobs;
    bool linkOn{false};
};

} // namespace VSTGUI
