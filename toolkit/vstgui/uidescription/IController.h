// IController: the listener of a UI description's controls that may also take part in building
// the views: it names tags, chooses listeners, creates views before the standard classes are
// tried, checks every view built, and makes sub-controllers for containers. The defaults build
// everything the standard way. Not owned by the description, except sub-controllers, which the
// view they were made for owns. UI thread only.
#pragma once

#include "../controls/IControlListener.h"

#include <cstdint>

namespace VSTGUI {

class CView;
class IUIDescription;
class UIAttributes;

class IController : public IControlListener {
public:
    // The tag number for a control-tag name; registeredTag is the description's own (-1 when the
    // description has none).
    virtual int32_t getTagForName(const char* /*name*/, int32_t registeredTag) const { return registeredTag; }
    virtual IControlListener* getControlListener(const char* /*controlTagName*/) { return this; }
    // A view for the node instead of its standard class, or null.
    virtual CView* createView(const UIAttributes& /*attributes*/, const IUIDescription* /*description*/)
    {
        return nullptr;
    }
    // Sees every view built; answers the view to use (normally the same one).
    virtual CView* verifyView(CView* view, const UIAttributes& /*attributes*/, const IUIDescription* /*description*/)
    {
        return view;
    }
    // A controller for the children of a container whose node names one, or null.
    virtual IController* createSubController(const char* /*name*/, const IUIDescription* /*description*/)
    {
        return nullptr;
    }
};

} // namespace VSTGUI
