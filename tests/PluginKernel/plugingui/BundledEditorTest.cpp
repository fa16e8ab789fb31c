// The bundle's UI description, PluginGUI.uidesc: it parses, every bitmap it names is there, and
// its "Editor" template opens on the encoder core's own parameters with every control bound.
#include "GUIPluginConnector.h"
#include "PluginCore.h"
#include "PluginGUI.h"
#include "RecordingEditController.h"
#include "ToolkitTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>

namespace VSTGUI::testing {
namespace {

const std::string kDescription = std::string(VELMORA_RESOURCES) + "/PluginGUI.uidesc";

TEST(BundledEditor, EveryBitmapItNamesIsThere)
{
    auto* description = new UIDescription(CResourceDescription(kDescription));
    ASSERT_TRUE(description->parse()) << description->getParseError();
    EXPECT_THAT(description->getTemplateNames(), ::testing::Contains("Editor"));
    const std::string text = readFile(kDescription);
    const std::regex bitmap(R"re(<bitmap\s+name="([^"]+)")re");
    int count = 0;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), bitmap); it != std::sregex_iterator(); ++it) {
        const std::string name = (*it)[1];
        const CBitmap* image = description->getBitmap(name);
        ASSERT_NE(image, nullptr) << name;
        EXPECT_GT(image->getWidth(), 0) << name;
        ++count;
    }
    EXPECT_GT(count, 0);
    description->forget();
}

// The core's parameters, a controller holding the published defaults, the editor open offscreen.
struct BundledGUI {
    BundledGUI()
    {
        controller.parameters = {{2, {0.5, -4.0, 4.0}}, {3, {0.5, -4.0, 4.0}}, {6, {0.0, 0.0, 4.0}},
                                 {kScaleGUITag, {0.6, 0.0, 5.0, 5}}};
        controller.changed = [this](uint32_t id, double normalized) {
            if (ControlUpdateReceiver* record = gui.getControlUpdateReceiver(static_cast<int32_t>(id)))
                record->updateFromNormalized(static_cast<float>(normalized), nullptr);
        };
        const auto copies = core.makePluginParameterVectorCopy(true);
        EXPECT_TRUE(gui.open("Editor", nullptr, &copies, kDefaultNative, &connector));
    }
    ~BundledGUI() { gui.close(); }

    PluginCore core;
    RecordingEditController controller;
    GUIPluginConnector connector{&core, &controller};
    PluginGUI gui{kDescription.c_str()};
};

TEST(BundledEditor, OpensWithXYNFCAndScaleBound)
{
    BundledGUI g;
    ASSERT_NE(g.gui.getFrame(), nullptr);
    CRect size;
    g.gui.getFrame()->getSize(size);
    EXPECT_EQ(size, CRect(0, 0, 400, 200));
    for (const int32_t id : {2, 3, 6, kScaleGUITag}) {
        const ControlUpdateReceiver* record = g.gui.getControlUpdateReceiver(id);
        ASSERT_NE(record, nullptr) << id;
        EXPECT_TRUE(record->isBound) << id;
        EXPECT_FALSE(record->getControls().empty()) << id;
    }
    // The controls show the controller's values: X and Y in the middle, NFC at 0.
    for (const auto& [id, normalized] : {std::pair<int32_t, float>{2, 0.5f}, {3, 0.5f}, {6, 0.f}})
        for (CControl* control : g.gui.getControlUpdateReceiver(id)->getControls())
            if (dynamic_cast<CSlider*>(control)) {
                EXPECT_FLOAT_EQ(control->getValueNormalized(), normalized) << id;
            }
    auto* menu = dynamic_cast<COptionMenu*>(g.gui.getControlUpdateReceiver(kScaleGUITag)->getControls()[0]);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->getNbEntries(), 6);
    EXPECT_EQ(menu->getCurrent()->getTitle(), "normal");

    // Something is drawn: the panel, and the text and art on it.
    auto* screen = OffscreenPlatformFrame::of(g.gui.getFrame());
    screen->renderAll();
    const CColor panel = screen->getPixel(2, 2);
    int other = 0;
    for (int32_t y = 0; y < screen->getHeight(); y += 2)
        for (int32_t x = 0; x < screen->getWidth(); x += 2)
            other += screen->getPixel(x, y) != panel;
    EXPECT_GT(other, 500);
}

TEST(BundledEditor, HostChangesMoveItsControlsAndGiantDoublesHalf)
{
    BundledGUI g;
    g.controller.setParameterNormalized(2, 0.75);
    for (CControl* control : g.gui.getControlUpdateReceiver(2)->getControls()) {
        if (auto* label = dynamic_cast<CTextLabel*>(control))
            EXPECT_EQ(label->getText(), "2.00 m");
        else
            EXPECT_FLOAT_EQ(control->getValueNormalized(), 0.75f);
    }
    g.controller.setParameterNormalized(kScaleGUITag, 1.0);
    CRect size;
    g.gui.getFrame()->getSize(size);
    EXPECT_EQ(size, CRect(0, 0, 600, 300));
}

} // namespace
} // namespace VSTGUI::testing
