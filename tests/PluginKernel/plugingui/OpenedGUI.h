// OpenedGUI: a PluginGUI opened offscreen on a UI description written for the test, as the editor
// view opens it: with copies of a parameter list, the GUI connector on a recording core and a
// recording edit controller, and every value set in the controller brought back to the binding
// records, as the editor's forwarders bring the controller's changes. Test code; UI thread.
#pragma once

#include "GUIPluginConnector.h"
#include "PluginGUI.h"
#include "RecordingEditController.h"
#include "RecordingPlugin.h"
#include "ToolkitTestSupport.h"

#include <memory>
#include <string>

namespace VSTGUI::testing {

// The parameters of the tests, as a core would declare them, with the IDs the description's tag
// names give them: X (2) and Y (3) from -4 to 4 m, Offset (7) from -1000 to 1000 with default
// 0.1, Mode (8) a list of three, Level (9) a meter, and "Scale GUI".
PluginGUI::ParameterList testParameters();

// A UI description whose "Editor" template holds the given views, with tag names X, Y, Offset,
// Mode, Level, ScaleGUI, Bypass (131072), Preset, XYPad, Unknown (4242) and extra elements.
std::string testDescription(const std::string& views, const std::string& size = "400, 200",
                            const std::string& extraElements = "");

struct OpenedGUI {
    // Opens at once unless asked not to.
    explicit OpenedGUI(const std::string& description, bool openNow = true);
    ~OpenedGUI();
    OpenedGUI(const OpenedGUI&) = delete;
    OpenedGUI& operator=(const OpenedGUI&) = delete;

    bool open();
    // As the host's automation does: the controller's value, then the forwarder of the ID.
    void host(uint32_t id, double normalized) { controller.setParameterNormalized(id, normalized); }

    CFrame* frame() const { return gui->getFrame(); }
    OffscreenPlatformFrame* screen() const { return OffscreenPlatformFrame::of(gui->getFrame()); }
    // The index-th view of a class in the editor's tree.
    template <class T>
    T* view(int index = 0) const
    {
        return find<T>(frame(), index);
    }
    // Mouse input at frame coordinates (the editor's zoom applied).
    CPoint pixel(CPoint where) const;
    void press(CPoint where, CButtonState buttons = kLButton) { screen()->mouseDown(pixel(where), buttons); }
    void move(CPoint where, CButtonState buttons = kLButton) { screen()->mouseMoved(pixel(where), buttons); }
    void release(CPoint where, CButtonState buttons = kLButton) { screen()->mouseUp(pixel(where), buttons); }
    void click(CPoint where, CButtonState buttons = kLButton)
    {
        press(where, buttons);
        release(where, buttons);
    }
    // Clicks into a text field, types text and ends with Return.
    void typeInto(CTextEdit* field, const std::string& text);

    ScratchFolder folder;
    RecordingPlugin core;
    RecordingEditController controller;
    GUIPluginConnector connector{&core, &controller};
    PluginGUI::ParameterList parameters = testParameters();
    std::unique_ptr<PluginGUI> gui;

private:
    template <class T>
    static T* find(CViewContainer* container, int& index)
    {
        for (uint32_t i = 0; container && i < container->getNbViews(); ++i) {
            CView* child = container->getView(i);
            if (auto* match = dynamic_cast<T*>(child); match && index-- == 0)
                return match;
            if (T* inner = find<T>(dynamic_cast<CViewContainer*>(child), index))
                return inner;
        }
        return nullptr;
    }
};

} // namespace VSTGUI::testing
