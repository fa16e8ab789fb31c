// CustomTextLabel: a label whose text the plug-in replaces with a message (DynamicViewMessage,
// code 1) and that is always drawn with its own alignment (centred, as the view factory sets it),
// whatever the UI description says. Owned by its parent view.
//
// Threads: UI thread only, sendMessage included (it changes the text at once).
#pragma once

#include "GUIInterfaces.h"

#include "vstgui/controls/CTextLabel.h"

namespace VSTGUI {

class CustomTextLabel : public CTextLabel, public ICustomView {
public:
    explicit CustomTextLabel(const CRect& size, const std::string& text = "", CBitmap* background = nullptr,
                             int32_t style = 0);

    void setHorizontalAlign(CHoriTxtAlign align) { horizontalAlign = align; }
    CHoriTxtAlign getHorizontalAlign() const { return horizontalAlign; }

    void draw(CDrawContext* context) override;

    // ICustomView
    void updateView() override { invalid(); }
    void pushDataValue(double) override {}
    // data: a DynamicViewMessage (null is ignored).
    void sendMessage(void* data) override;

private:
    CHoriTxtAlign horizontalAlign{kCenterText};
};

} // namespace VSTGUI
