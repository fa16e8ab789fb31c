// CustomOptionMenu and CustomTextLabel: their messages, the menu's refusal of separator entries
// (chosen through its pop-up list in the offscreen frame), and the label's fixed alignment.
#include "CustomOptionMenu.h"
#include "CustomTextLabel.h"
#include "DynamicViewMessage.h"
#include "ToolkitTestSupport.h"

#include "vstgui/controls/COptionMenuPopup.h"

#include <gtest/gtest.h>

namespace VSTGUI {
namespace {

using testing::OffscreenEditor;
using testing::RecordingListener;

DynamicViewMessage menuMessage(std::vector<std::string> items, uint32_t count)
{
    DynamicViewMessage m;
    m.messageCode = DynamicViewMessage::kReplaceMenuItems;
    m.menuItems = std::move(items);
    m.menuItemCount = count;
    return m;
}

std::vector<std::string> titles(const COptionMenu& menu)
{
    std::vector<std::string> result;
    for (int32_t i = 0; i < menu.getNbEntries(); ++i)
        result.push_back(menu.getEntry(i)->getTitle());
    return result;
}

TEST(CustomOptionMenu, MessagesRebuildTheEntries)
{
    const struct {
        std::vector<std::string> items;
        uint32_t count;
        std::vector<std::string> entries;
        int32_t lastValid; // starting from 1, as the previous rebuild left it
    } cases[] = {
        {{"a", "b", "c"}, 5, {"a", "b", "c", "-----", "-----"}, 2},
        {{"a", "-----", "c", "-----"}, 4, {"a", "-----", "c", "-----"}, 2},
        {{"-----", "-----"}, 2, {"-----", "-----"}, 1}, // all separators: left where it was
        {{"a", "b", "c"}, 2, {"a", "b"}, 1},           // the count rules
        {{"a"}, 0, {}, 1},
    };
    for (const auto& c : cases) {
        CustomOptionMenu menu(CRect(0, 0, 80, 20), nullptr, 1);
        auto first = menuMessage({"x", "y"}, 2);
        menu.sendMessage(&first);
        menu.setValue(1);
        auto m = menuMessage(c.items, c.count);
        menu.sendMessage(&m);
        EXPECT_EQ(titles(menu), c.entries) << c.count;
        EXPECT_EQ(menu.getLastValidIndex(), c.lastValid) << c.count;
        EXPECT_FLOAT_EQ(menu.getValue(), 1.f); // the value is left alone
    }
    CustomOptionMenu menu(CRect(0, 0, 80, 20), nullptr, 1);
    auto m = menuMessage({"a", "b"}, 2);
    m.messageCode = DynamicViewMessage::kReplaceLabelText;
    menu.sendMessage(&m);
    menu.sendMessage(nullptr);
    EXPECT_EQ(menu.getNbEntries(), 0);
}

TEST(CustomOptionMenu, ChoosingASeparatorJumpsBackToTheLastValidEntry)
{
    RecordingListener listener;
    OffscreenEditor editor(200, 200);
    auto* menu = editor.add(new CustomOptionMenu(CRect(0, 0, 80, 20), &listener, 1));
    auto m = menuMessage({"one", "two"}, 4);
    menu->sendMessage(&m);
    // A click on the last entry of the pop-up list, a separator.
    editor.click(CPoint(40, 10));
    auto* popup = dynamic_cast<COptionMenuPopup*>(editor.frame->getModalView());
    ASSERT_NE(popup, nullptr);
    editor.click(popup->entryRect(3).getCenter());
    EXPECT_FALSE(menu->isPopupOpen());
    EXPECT_FLOAT_EQ(menu->getValue(), 1.f);
    EXPECT_EQ(listener.values, (std::vector<float>{1.f}));
    // The first entry is taken as it is.
    listener.values.clear();
    editor.click(CPoint(40, 10));
    popup = dynamic_cast<COptionMenuPopup*>(editor.frame->getModalView());
    ASSERT_NE(popup, nullptr);
    editor.click(popup->entryRect(0).getCenter());
    EXPECT_EQ(listener.values, (std::vector<float>{0.f}));
    // An index without an entry is not told at all.
    listener.values.clear();
    menu->setValue(7);
    menu->valueChanged();
    EXPECT_TRUE(listener.values.empty());
}

TEST(CustomTextLabel, TextMessagesAndAlwaysCentred)
{
    OffscreenEditor editor(100, 30);
    auto* label = editor.add(new CustomTextLabel(CRect(0, 0, 100, 30)));
    DynamicViewMessage m;
    m.messageCode = DynamicViewMessage::kReplaceLabelText;
    m.labelText = "Gain";
    label->sendMessage(&m);
    EXPECT_EQ(label->getText(), "Gain");
    m.messageCode = DynamicViewMessage::kReplaceMenuItems;
    m.labelText = "Other";
    label->sendMessage(&m);
    label->sendMessage(nullptr);
    EXPECT_EQ(label->getText(), "Gain");
    label->setHoriAlign(kLeftText); // as a description would set it
    editor.pixelAt(CPoint(0, 0));
    EXPECT_EQ(label->getHoriAlign(), kCenterText);
}

} // namespace
} // namespace VSTGUI
