// CustomOptionMenu: a pop-up menu whose entries the plug-in replaces with a message
// (DynamicViewMessage, code 0) and that refuses its separator entries ("-----"): choosing one sets
// the menu back to the last entry of the most recent rebuild that was no separator. A message
// may ask for more entries than it lists: the rest are separators. Owned by its parent view.
//
// Threads: UI thread only, sendMessage included (it changes the entries at once).
#pragma once

#include "GUIInterfaces.h"

#include "vstgui/controls/COptionMenu.h"

namespace VSTGUI {

class CustomOptionMenu : public COptionMenu, public ICustomView {
public:
    CustomOptionMenu(const CRect& size, IControlListener* listener, int32_t tag, CBitmap* background = nullptr,
                     CBitmap* bgWhenClick = nullptr, int32_t style = 0);

    int32_t getLastValidIndex() const { return lastValidIndex; }

    void valueChanged() override;

    // ICustomView
    void updateView() override { invalid(); }
    void pushDataValue(double) override {}
    // data: a DynamicViewMessage (null is ignored).
    void sendMessage(void* data) override;

private:
    int32_t lastValidIndex{0};
};

} // namespace VSTGUI
