// The fixture of the editor tests through the bundle, set up as a Linux host opens an editor: an
// instance of the bundle (HostedInstance), a top-level parent window of the test's own on the
// test program's private X server (filled with magenta, so that nothing the editor fails to draw
// goes unseen), and a host frame that offers a run loop of the test's own. A test makes the view
// and attaches it to the parent (attach), serves the run loop (settle) and reads the editor's
// window back. Test code only; UI thread.
#pragma once

#include "BundleFixture.h"
#include "HostPlugFrame.h"
#include "X11TestDisplay.h"

#include "pluginterfaces/gui/iplugview.h"

#include <cstdint>

class BundleEditorTest : public HostedInstance {
protected:
    static constexpr int16_t kParentLeft = 50;
    static constexpr int16_t kParentTop = 50;
    static constexpr uint32_t kParentFill = 0xff00ff;

    // The parent window's size.
    explicit BundleEditorTest(uint16_t parentWidth = 860, uint16_t parentHeight = 620)
        : parentWidth(parentWidth), parentHeight(parentHeight)
    {
    }
    void SetUp() override;
    void TearDown() override;

    // Makes the view (unless there is one), gives it plugFrame and attaches it to the parent.
    Steinberg::tresult attach(VST3Host::HostPlugFrame& plugFrame);
    Steinberg::tresult attach() { return attach(frame); }
    // Lets the editor handle what arrived and draw (the run loop served for a moment).
    void settle(int ms = 150);
    // Whether a window has no child window left; the toolkit's connection is not the test's, so
    // the server may take a moment to have done what it sent.
    bool parentIsEmpty(xcb_window_t window);
    // The editor's child window in the parent, or 0.
    xcb_window_t editorWindow();
    // One pixel of the editor's window, 0xRRGGBB.
    uint32_t pixel(int x, int y);
    // The screen position of a point of the parent window.
    VSTGUI::CPoint onScreen(double x, double y) const { return VSTGUI::CPoint(kParentLeft + x, kParentTop + y); }

    VSTGUI::testing::TestDisplay display;
    xcb_window_t parent = 0;
    VST3Host::HostPlugFrame frame;
    Steinberg::IPtr<Steinberg::IPlugView> view;

private:
    uint16_t parentWidth;
    uint16_t parentHeight;
};
