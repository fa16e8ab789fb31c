// Helpers of the toolkit's X11 tests: an editor built from the fixture's template, open in a
// parent window of the test's display (X11TestDisplay.h) and offscreen beside it for comparison,
// the input tests' base with such an editor open, and a controller that logs what its controls
// tell it. Test code only; UI thread.
#pragma once

#include "ToolkitTestSupport.h"
#include "X11TestDisplay.h"
#include "vstgui/platform/x11/X11PlatformFrame.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace VSTGUI::testing {

// Records what a UI description's controls tell their controller: "tag event value".
class LoggingController : public IController {
public:
    void valueChanged(CControl* control) override;
    void controlBeginEdit(CControl* control) override;
    void controlEndEdit(CControl* control) override;
    std::vector<std::string> log;
};

// The fixture's "Editor" template at a zoom, twice: in a child window of a parent window made by
// the test, and offscreen (the reference for pixels and values).
struct EmbeddedEditor {
    EmbeddedEditor(TestDisplay& display, double zoom = 1.5, int16_t x = 100, int16_t y = 100,
                   const std::string& templateName = "Editor");
    ~EmbeddedEditor();
    EmbeddedEditor(const EmbeddedEditor&) = delete;
    EmbeddedEditor& operator=(const EmbeddedEditor&) = delete;

    // A view of the window's template by class (the index-th of them), and its twin offscreen.
    template <class T>
    T* find(int index = 0) const
    {
        return findIn<T>(frame, index);
    }
    template <class T>
    T* twin(int index = 0) const
    {
        return findIn<T>(reference, index);
    }
    // The screen position of a point in frame coordinates.
    CPoint onScreen(CPoint where) const;
    // Lets the toolkit handle what has arrived and draw; the server has done all of it after.
    void settle() const;
    // The window's pixels and the reference's (premultiplied, as they land on a window).
    std::vector<uint32_t> windowPixels() const;
    std::vector<uint32_t> referencePixels();

    template <class T>
    static T* findIn(CViewContainer* container, int& index)
    {
        for (uint32_t i = 0; i < container->getNbViews(); ++i) {
            CView* view = container->getView(i);
            if (auto* match = dynamic_cast<T*>(view); match && index-- == 0)
                return match;
            if (auto* inner = dynamic_cast<CViewContainer*>(view))
                if (T* found = findIn<T>(inner, index))
                    return found;
        }
        return nullptr;
    }
    template <class T>
    static T* findIn(CViewContainer* container, int&& index)
    {
        int left = index;
        return findIn<T>(container, left);
    }

    TestDisplay& display;
    double zoom;
    LoggingController controller;
    SharedPointer<UIDescription> description;
    xcb_window_t parent;
    CFrame* frame;
    CFrame* reference;
    X11PlatformFrame* window{nullptr};
};

// The base of the tests of input into an editor on the server: the fixture's editor at 150 %
// (EmbeddedEditor) with the pointer outside it.
class EmbeddedEditorTest : public X11TestCase {
protected:
    static constexpr double kZoom = 1.5;
    void SetUp() override;
    void TearDown() override { editor.reset(); }

    std::unique_ptr<EmbeddedEditor> editor;
};

} // namespace VSTGUI::testing
