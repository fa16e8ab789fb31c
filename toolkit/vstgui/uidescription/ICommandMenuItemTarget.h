// ICommandMenuItemTarget: an object that checks and carries out the commands of command menu
// entries (CCommandMenuItem). Not owned by the menu; UI thread.
#pragma once

#include "../controls/CMenuItem.h"

namespace VSTGUI {

class ICommandMenuItemTarget {
public:
    virtual ~ICommandMenuItemTarget() = default;
    // May enable, disable or check the item before it is shown; true when it changed it.
    virtual bool validateCommandMenuItem(CCommandMenuItem* item) = 0;
    virtual bool onCommandMenuItemSelected(CCommandMenuItem* item) = 0;
};

} // namespace VSTGUI
