// The opened GUI of the tests; see OpenedGUI.h.
#include "OpenedGUI.h"

#include "ScaleGUISizes.h"

#include <gtest/gtest.h>

namespace VSTGUI::testing {

// The ids here are the tag numbers testDescription() writes out, so a change to one needs the same
// change in the other. The Bypass, Preset, XYPad and Unknown tags deliberately have no entry in
// this list.
PluginGUI::ParameterList testParameters()
{
    PluginGUI::ParameterList list;
    list.push_back(std::make_unique<PluginParameter>(2, "X", "m", ctDouble, -4.0, 4.0, 0.0));
    list.push_back(std::make_unique<PluginParameter>(3, "Y", "m", ctDouble, -4.0, 4.0, 0.0));
    list.push_back(std::make_unique<PluginParameter>(7, "Offset", "", ctDouble, -1000.0, 1000.0, 0.1));
    list.push_back(std::make_unique<PluginParameter>(8, "Mode", "Slow,Medium,Fast", std::string("Medium")));
    list.push_back(std::make_unique<PluginParameter>(9, "Level", 10.0, 500.0, 2, meterCalLinear));
    list.push_back(std::make_unique<PluginParameter>(kScaleGUITag, kScaleGUIName, scaleGUISizeNames(),
                                                     kScaleGUISizes[kScaleGUINormalIndex].name));
    return list;
}

// Both views and extraElements are pasted in unescaped, so they must be well-formed XML.
// extraElements land beside the template, views inside it. The template's name has to stay
// "Editor", because open() asks for it by that name.
std::string testDescription(const std::string& views, const std::string& size, const std::string& extraElements)
{
    return "<vstgui-ui-description version=\"1\">"
           "<control-tags><control-tag name=\"X\" tag=\"2\"/><control-tag name=\"Y\" tag=\"3\"/>"
           "<control-tag name=\"Offset\" tag=\"7\"/><control-tag name=\"Mode\" tag=\"8\"/>"
           "<control-tag name=\"Level\" tag=\"9\"/><control-tag name=\"ScaleGUI\" tag=\"131077\"/>"
           "<control-tag name=\"Bypass\" tag=\"131072\"/><control-tag name=\"Preset\" tag=\"131076\"/>"
           "<control-tag name=\"XYPad\" tag=\"131073\"/><control-tag name=\"Unknown\" tag=\"4242\"/></control-tags>" +
           extraElements + "<template name=\"Editor\" class=\"CViewContainer\" origin=\"0, 0\" size=\"" + size +
           "\">" + views + "</template></vstgui-ui-description>";
}

OpenedGUI::OpenedGUI(const std::string& description, bool openNow)
{
    folder.write("editor.uidesc", description);
    gui = std::make_unique<PluginGUI>(folder.file("editor.uidesc").c_str());
    // Values are normalised and agree with the defaults in testParameters(): Offset 0.50005 over
    // -1000..1000 is -1000 + 0.50005 * 2000 = 0.1, and Mode 0.5 of 2 steps is entry 1, "Medium".
    controller.parameters = {{2, {0.5, -4.0, 4.0}},       {3, {0.5, -4.0, 4.0}},
                             {7, {0.50005, -1000.0, 1000.0}}, {8, {0.5, 0.0, 2.0, 2}},
                             {9, {0.0}},                    {kScaleGUITag, {0.6, 0.0, 5.0, 5}},
                             {kBypassParamID, {0.0}}};
    // gui is looked up at each call, so the callback still works after a derived fixture replaces
    // it. Ids without a receiver are ignored.
    controller.changed = [this](uint32_t id, double normalized) {
        if (ControlUpdateReceiver* record = gui->getControlUpdateReceiver(static_cast<int32_t>(id)))
            record->updateFromNormalized(static_cast<float>(normalized), nullptr);
    };
    // With openNow false a derived fixture can add parameters or files first and then call open()
    // itself.
    if (openNow) {
        EXPECT_TRUE(open());
    }
}

OpenedGUI::~OpenedGUI()
{
    // Closing comes first, while the connector, controller and parameters the GUI was opened with
    // still exist.
    gui->close();
    controller.changed = nullptr;
}

bool OpenedGUI::open() { return gui->open("Editor", nullptr, &parameters, kDefaultNative, &connector); }

// Frame coordinates to screen pixels: at zoom 1.5, (220, 170) becomes (330, 255).
CPoint OpenedGUI::pixel(CPoint where) const
{
    const double zoom = gui->getZoomFactor();
    return CPoint(where.x * zoom, where.y * zoom);
}

void OpenedGUI::typeInto(CTextEdit* field, const std::string& text)
{
    const CRect area = field->translateToGlobal();
    click(area.getCenter());
    // Select nothing: the typed text replaces what is there.
    while (!field->getEditText().empty()) {
        // The click may leave the caret anywhere, so End puts it after the last character and each
        // Backspace has one to remove.
        VstKeyCode end{};
        end.virt = VKEY_END;
        screen()->typeKey(end);
        VstKeyCode back{};
        back.virt = VKEY_BACK;
        screen()->typeKey(back);
    }
    // Unsigned, so bytes above 127 don't turn negative when widened into the key code.
    for (unsigned char c : text) {
        VstKeyCode key{};
        key.character = c;
        screen()->typeKey(key);
    }
    VstKeyCode enter{};
    enter.virt = VKEY_RETURN;
    screen()->typeKey(enter);
}

} // namespace VSTGUI::testing
