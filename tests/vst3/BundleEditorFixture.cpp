// The fixture of the editor tests through the bundle; see BundleEditorFixture.h.
#include "BundleEditorFixture.h"

#include <unistd.h>

using namespace Steinberg;

void BundleEditorTest::SetUp()
{
    VSTGUI::testing::requirePrivateXServer();
    // A skip or fatal failure in a called function returns only from that function, so it has to
    // be checked here before going on.
    if (IsSkipped() || HasFatalFailure())
        return;
    ASSERT_TRUE(display.isOpen());
    HostedInstance::SetUp();
    if (HasFatalFailure())
        return;
    parent = display.createParent(kParentLeft, kParentTop, parentWidth, parentHeight, kParentFill);
}

void BundleEditorTest::TearDown()
{
    // Released without removal where the test left it attached: the view removes itself.
    view = nullptr;
    if (parent)
        display.destroy(parent);
    // Comes last: the base fixtures own the plug-in and the module, which the view must not
    // outlive.
    HostedInstance::TearDown();
}

tresult BundleEditorTest::attach(VST3Host::HostPlugFrame& plugFrame)
{
    // A view kept from an earlier call is attached again; a test wanting a fresh one sets it to
    // null first.
    if (!view)
        view = owned(plugin->controller()->createView("editor"));
    if (!view)
        return kInternalError;
    // The frame goes first because attaching needs the run loop it offers.
    view->setFrame(&plugFrame);
    return view->attached(reinterpret_cast<void*>(static_cast<uintptr_t>(parent)), kPlatformTypeX11EmbedWindowID);
}

void BundleEditorTest::settle(int ms)
{
    display.sync();
    frame.runFor(ms);
    display.sync();
}

bool BundleEditorTest::parentIsEmpty(xcb_window_t window)
{
    // Gives up after 100 tries 10 ms apart, about a second, without serving the run loop.
    for (int attempt = 0; attempt < 100; ++attempt) {
        display.sync();
        if (display.children(window).empty())
            return true;
        usleep(10000);
    }
    return false;
}

xcb_window_t BundleEditorTest::editorWindow()
{
    const auto children = display.children(parent);
    return children.empty() ? 0 : children.front();
}

uint32_t BundleEditorTest::pixel(int x, int y)
{
    const auto pixels = display.image(editorWindow(), static_cast<int16_t>(x), static_cast<int16_t>(y), 1, 1);
    // An empty read gives 0, the same as a black pixel.
    return pixels.empty() ? 0 : pixels[0];
}
