// The editor through the built bundle, as a Linux host opens it: the view made by the controller,
// given a frame that offers a run loop of the test's own, attached to an X window of the test's
// own on the test program's private X server (BundleEditorFixture.h), driven by the host's
// automation and by input injected through the server.
#include "BundleEditorFixture.h"
#include "HostText.h"
#include "VelmoraParameters.h"

#include <xcb/xtest.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <vector>

#include <unistd.h>

using namespace Steinberg;
using namespace Steinberg::Vst;
using VST3Host::HostPlugFrame;
using VST3Host::RecordingComponentHandler;
using VSTGUI::CPoint;
using VSTGUI::testing::TestDisplay;

// Readable and comparable view rectangles (found by argument-dependent lookup).
namespace Steinberg {
inline std::ostream& operator<<(std::ostream& os, const ViewRect& r)
{
    return os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}
inline bool operator==(const ViewRect& a, const ViewRect& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
}  // namespace Steinberg

namespace {

constexpr ParamID kX = ControlID::kX;
constexpr ParamID kScaleGUI = ControlID::kScaleGUI;

constexpr ParamID kY = ControlID::kY;
constexpr uint32_t kReturn = 0xff0d;
constexpr uint32_t kBackSpace = 0xff08;
constexpr uint32_t kEscape = 0xff1b;
// The editor's panel and the frame of its fields.
constexpr uint32_t kPanel = 0x1b1f24;
constexpr uint32_t kFieldFrame = 0x3b434e;
// The size menu's centre at 100 %: 96 by 22 at 342, 11.
const CPoint kSizeMenu(390, 22);

// The bundled editor's pad (frame coordinates at 100 %): 320 square at 16, 60 with a handle 20
// across, X up the pad and Y across it with the left to the left. The handle's centre is at
// 26 + 300 (1 - y) across and 70 + 300 (1 - x) down, for X and Y normalised.
constexpr int kPadLeft = 16;
constexpr int kPadTop = 60;
constexpr int kPadSize = 320;
constexpr int kHandle = 20;
double handleDownOf(double xNormalized) { return kPadTop + kHandle / 2 + (kPadSize - kHandle) * (1 - xNormalized); }
double handleAcrossOf(double yNormalized) { return kPadLeft + kHandle / 2 + (kPadSize - kHandle) * (1 - yNormalized); }
// The X value field: 112 by 26 at 420, 96 (the Y field is below it, at 420, 202).
const CPoint kXField(476, 109);
constexpr int kFieldLeft = 420, kFieldWidth = 112, kFieldHeight = 26, kXFieldTop = 96;
constexpr uint32_t kTab = 0xff09;
constexpr uint32_t kControlLeft = 0xffe3;

class EditorTest : public BundleEditorTest {
protected:
    // The centre of the pad's handle down the pad, in frame coordinates (the editor window's pixels
    // at the given zoom), found by its teal in the column through its centre: -1 when none is
    // seen. Y is at its default (0 m), so the handle is in the pad's middle column.
    double handleCentre(double zoom = 1.0, double yNormalized = 0.5)
    {
        const int column = static_cast<int>(handleAcrossOf(yNormalized) * zoom);
        const auto pixels = display.image(editorWindow(), static_cast<int16_t>(column), static_cast<int16_t>(kPadTop * zoom), 1,
                                          static_cast<uint16_t>(kPadSize * zoom));
        double sum = 0;
        int count = 0;
        for (size_t i = 0; i < pixels.size(); ++i) {
            const uint32_t p = pixels[i];
            const uint32_t red = (p >> 16) & 0xff, green = (p >> 8) & 0xff, blue = p & 0xff;
            if (green > 170 && blue > 150 && red < 130) {
                sum += static_cast<double>(i);
                ++count;
            }
        }
        return count ? (kPadTop * zoom + sum / count) / zoom : -1;
    }
    // The top-level windows that are on the screen now and were not in before.
    std::vector<xcb_window_t> newTopLevels(const std::vector<xcb_window_t>& before)
    {
        std::vector<xcb_window_t> added;
        for (const xcb_window_t window : display.children(display.root()))
            if (std::find(before.begin(), before.end(), window) == before.end())
                added.push_back(window);
        return added;
    }
    std::vector<uint32_t> pixelsOf(xcb_window_t window)
    {
        const VSTGUI::CRect area = display.rootRect(window);
        return display.image(window, 0, 0, static_cast<uint16_t>(area.getWidth()), static_cast<uint16_t>(area.getHeight()));
    }
    // A key pressed while Control is held (Ctrl+A: 'a').
    void controlChord(uint32_t keysym)
    {
        xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(display.get());
        xcb_keycode_t* control = xcb_key_symbols_get_keycode(symbols, kControlLeft);
        xcb_keycode_t* key = xcb_key_symbols_get_keycode(symbols, keysym);
        ASSERT_TRUE(control && key);
        xcb_test_fake_input(display.get(), XCB_KEY_PRESS, control[0], XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(display.get(), XCB_KEY_PRESS, key[0], XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(display.get(), XCB_KEY_RELEASE, key[0], XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(display.get(), XCB_KEY_RELEASE, control[0], XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        free(control);
        free(key);
        xcb_key_symbols_free(symbols);
        display.sync();
    }
    // The X field's pixels as drawn in the editor window at 100 %.
    std::vector<uint32_t> xFieldPixels()
    {
        return display.image(editorWindow(), kFieldLeft, kXFieldTop, kFieldWidth, kFieldHeight);
    }
    double performedValue(ParamID id)
    {
        double value = -1;
        for (const auto& edit : componentHandler.edits)
            if (edit.id == id && edit.kind == RecordingComponentHandler::Edit::kPerform)
                value = edit.value;
        return value;
    }
};

TEST_F(EditorTest, OnlyTheX11WindowTypeIsTaken)
{
    view = owned(plugin->controller()->createView("editor"));
    ASSERT_TRUE(view);
    EXPECT_EQ(view->isPlatformTypeSupported(kPlatformTypeX11EmbedWindowID), kResultTrue);
    for (const char* type : {kPlatformTypeNSView, kPlatformTypeHWND, kPlatformTypeHIView, "x11embedwindowid", ""}) {
        EXPECT_EQ(view->isPlatformTypeSupported(type), kInvalidArgument) << type;
        view->setFrame(&frame);
        EXPECT_EQ(view->attached(reinterpret_cast<void*>(static_cast<uintptr_t>(parent)), type), kResultFalse) << type;
    }
    EXPECT_EQ(view->isPlatformTypeSupported(nullptr), kInvalidArgument);
    EXPECT_TRUE(display.children(parent).empty());
    EXPECT_EQ(frame.registrationsMade(), 0u);
}

TEST_F(EditorTest, WithoutARunLoopThereIsNoEditor)
{
    HostPlugFrame bare(false);
    EXPECT_EQ(attach(bare), kResultFalse);
    ViewRect size(1, 1, 1, 1);
    EXPECT_EQ(view->getSize(&size), kResultTrue);
    EXPECT_EQ(size, ViewRect(0, 0, 0, 0));
    EXPECT_TRUE(bare.resizes.empty());
    EXPECT_TRUE(display.children(parent).empty());
    EXPECT_EQ(view->removed(), kResultTrue);
}

TEST_F(EditorTest, OpensInTheHostsWindowAtTheTemplatesSize)
{
    view = owned(plugin->controller()->createView("editor"));
    ViewRect size(1, 1, 1, 1);
    EXPECT_EQ(view->getSize(&size), kResultTrue);
    EXPECT_EQ(size, ViewRect(0, 0, 0, 0));
    EXPECT_EQ(view->getSize(nullptr), kInvalidArgument);

    ASSERT_EQ(attach(frame), kResultTrue);
    settle();
    EXPECT_THAT(frame.resizes, ::testing::ElementsAre(ViewRect(0, 0, 560, 400)));
    EXPECT_EQ(view->getSize(&size), kResultTrue);
    EXPECT_EQ(size, ViewRect(0, 0, 560, 400));
    EXPECT_GE(frame.eventHandlerCount(), 1u);
    EXPECT_GE(frame.timerCount(), 1u);

    ASSERT_NE(editorWindow(), 0u);
    const VSTGUI::CRect area = display.rootRect(editorWindow());
    EXPECT_EQ(area.getWidth(), 560);
    EXPECT_EQ(area.getHeight(), 400);
    // The panel and what is drawn on it; none of the parent's magenta shows through.
    const auto pixels = display.image(editorWindow(), 0, 0, 560, 400);
    const uint32_t panel = pixels[2 * 560 + 2];
    EXPECT_NE(panel, 0xff00ffu);
    EXPECT_GT(std::count_if(pixels.begin(), pixels.end(), [panel](uint32_t p) { return p != panel; }), 1000);
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0xff00ffu), 0);

    // The view keeps its size: a host's proposal comes back as the view's own.
    ViewRect proposal(10, 10, 900, 700);
    EXPECT_EQ(view->checkSizeConstraint(&proposal), kResultFalse);
    EXPECT_EQ(proposal, ViewRect(10, 10, 560, 400));
    EXPECT_EQ(view->canResize(), kResultFalse);

    // A size the host imposes resizes the window; nothing is scaled.
    ViewRect imposed(0, 0, 600, 450);
    EXPECT_EQ(view->onSize(&imposed), kResultTrue);
    EXPECT_EQ(view->onSize(nullptr), kResultTrue);
    settle();
    EXPECT_EQ(view->getSize(&size), kResultTrue);
    EXPECT_EQ(size, imposed);
    EXPECT_EQ(display.rootRect(editorWindow()).getWidth(), 600);
    EXPECT_NEAR(handleCentre(), handleDownOf(1.0), 1.5); // X at its default, drawn at 100 %
    EXPECT_EQ(frame.resizes.size(), 1u);
    EXPECT_EQ(view->removed(), kResultTrue);
}

TEST_F(EditorTest, HostAutomationMovesTheControls)
{
    plugin->controller()->setParamNormalized(kX, 0.5);
    ASSERT_EQ(attach(frame), kResultTrue);
    settle();
    EXPECT_NEAR(handleCentre(), handleDownOf(0.5), 1.5);
    plugin->controller()->setParamNormalized(kX, 0.75);
    settle();
    EXPECT_NEAR(handleCentre(), handleDownOf(0.75), 1.5);
    plugin->controller()->setParamNormalized(kX, 0.0);
    settle();
    EXPECT_NEAR(handleCentre(), handleDownOf(0.0), 1.5);
    view->removed();
    // Removed: a change reaches no control (and nothing breaks).
    plugin->controller()->setParamNormalized(kX, 1.0);
}

// The handle dragged past the pad's top-left corner: front left, X = +4 m and Y = +4 m, both in
// one gesture that the host sees begun and ended for each.
TEST_F(EditorTest, ThePadDraggedToTheTopLeftCornerIsFrontLeft)
{
    plugin->controller()->setParamNormalized(kX, 0.5);
    ASSERT_EQ(attach(frame), kResultTrue);
    settle();
    componentHandler.edits.clear();
    display.moveTo(onScreen(handleAcrossOf(0.5), handleDownOf(0.5)));
    display.button(1, true);
    settle(60);
    for (int step = 1; step <= 4; ++step) {
        display.moveTo(onScreen(handleAcrossOf(0.5) - 45 * step, handleDownOf(0.5) - 45 * step));
        settle(30);
    }
    display.button(1, false);
    settle();

    using Edit = RecordingComponentHandler::Edit;
    const auto& edits = componentHandler.edits;
    ASSERT_GE(edits.size(), 6u);
    std::map<ParamID, std::vector<Edit::Kind>> kinds;
    std::map<ParamID, double> last;
    for (const auto& edit : edits) {
        kinds[edit.id].push_back(edit.kind);
        if (edit.kind == Edit::kPerform)
            last[edit.id] = edit.value;
    }
    ASSERT_EQ(kinds.size(), 2u);
    for (const ParamID id : {kX, kY}) {
        ASSERT_GE(kinds[id].size(), 3u) << id;
        EXPECT_EQ(kinds[id].front(), Edit::kBegin) << id;
        EXPECT_EQ(kinds[id].back(), Edit::kEnd) << id;
        EXPECT_EQ(std::count(kinds[id].begin(), kinds[id].end(), Edit::kBegin), 1) << id;
        EXPECT_DOUBLE_EQ(last[id], 1.0) << id;
        EXPECT_DOUBLE_EQ(plugin->controller()->getParamNormalized(id), 1.0) << id;
    }
    // Every begin comes before every perform, every end after.
    EXPECT_EQ(edits[0].kind, Edit::kBegin);
    EXPECT_EQ(edits[1].kind, Edit::kBegin);
    EXPECT_EQ(edits[edits.size() - 1].kind, Edit::kEnd);
    EXPECT_EQ(edits[edits.size() - 2].kind, Edit::kEnd);
    // Drawn where it was dropped.
    EXPECT_NEAR(handleCentre(1.0, 1.0), handleDownOf(1.0), 1.5);
    view->removed();
}

// The Y knob turned as the pad is dragged: to the left is +Y. Dragged left (anticlockwise at its
// top), Y grows, the handle moves left, and the knob's value arc lies on its left side.
TEST_F(EditorTest, TheYKnobTurnsTheWayThePadMoves)
{
    ASSERT_EQ(attach(frame), kResultTrue);
    settle();
    componentHandler.edits.clear();
    const CPoint knob(380, 216); // the Y knob: 56 square at 352, 188
    display.moveTo(onScreen(knob.x, knob.y));
    display.button(1, true);
    settle(60);
    for (int step = 1; step <= 5; ++step) {
        display.moveTo(onScreen(knob.x - 10 * step, knob.y));
        settle(30);
    }
    display.button(1, false);
    settle();
    EXPECT_NEAR(performedValue(kY), 0.75, 0.01);
    const double y = plugin->controller()->getParamNormalized(kY);
    EXPECT_NEAR(y, 0.75, 0.01);
    // The handle, at X = 4 m, left of the pad's middle.
    const auto row = display.image(editorWindow(), kPadLeft, static_cast<int16_t>(handleDownOf(1.0)), kPadSize, 1);
    double sum = 0;
    int count = 0;
    for (size_t i = 0; i < row.size(); ++i)
        if (((row[i] >> 8) & 0xff) > 170 && (row[i] & 0xff) > 150 && ((row[i] >> 16) & 0xff) < 130) {
            sum += static_cast<double>(i);
            ++count;
        }
    ASSERT_GT(count, 0);
    EXPECT_NEAR(kPadLeft + sum / count, handleAcrossOf(y), 1.5);
    // The accent of the value arc: on the knob's left side only (it starts at the top, where its
    // round end reaches a little past the middle).
    const auto pixels = display.image(editorWindow(), 352, 188, 56, 56);
    int left = 0, right = 0;
    for (int row = 0; row < 56; ++row)
        for (int column = 0; column < 56; ++column) {
            const uint32_t p = pixels[static_cast<size_t>(row * 56 + column)];
            if (((p >> 8) & 0xff) > 170 && (p & 0xff) > 150 && ((p >> 16) & 0xff) < 130) {
                left += column < 24;
                right += column > 32;
            }
        }
    EXPECT_GT(left, 40);
    EXPECT_EQ(right, 0);
    view->removed();
}

TEST_F(EditorTest, TypingInTheXFieldSetsX)
{
    ASSERT_EQ(attach(frame), kResultTrue);
    settle();
    componentHandler.edits.clear();
    display.click(onScreen(kXField.x, kXField.y));
    settle();
    for (int i = 0; i < 12; ++i)
        display.key(kBackSpace);
    display.type("2.5");
    display.key(kReturn);
    settle();

    using Edit = RecordingComponentHandler::Edit;
    const auto& edits = componentHandler.edits;
    ASSERT_EQ(edits.size(), 3u);
    EXPECT_EQ(edits[0].kind, Edit::kBegin);
    EXPECT_EQ(edits[1].kind, Edit::kPerform);
    EXPECT_EQ(edits[2].kind, Edit::kEnd);
    for (const auto& edit : edits)
        EXPECT_EQ(edit.id, kX);
    const double normalized = (2.5 + 4.0) / 8.0;
    EXPECT_NEAR(edits[1].value, normalized, 1e-6);
    EXPECT_NEAR(plugin->controller()->getParamNormalized(kX), normalized, 1e-6);
    EXPECT_NEAR(handleCentre(), handleDownOf(normalized), 1.5);
    view->removed();
}

// As in every text field: a click selects the whole text and typing replaces it; Ctrl+A, Tab
// to the next field, Escape, and a click outside that accepts what was typed.
TEST_F(EditorTest, TheValueFieldsEditAsTextFieldsDo)
{
    ASSERT_EQ(attach(frame), kResultTrue);
    settle();
    componentHandler.edits.clear();
    // "4.00 m" selected by the click, replaced by what is typed.
    display.click(onScreen(kXField.x, kXField.y));
    settle();
    display.type("2.5");
    display.key(kReturn);
    settle();
    EXPECT_NEAR(performedValue(kX), (2.5 + 4.0) / 8.0, 1e-6);
    EXPECT_NEAR(handleCentre(), handleDownOf((2.5 + 4.0) / 8.0), 1.5);

    // Ctrl+A after moving the caret selects all again; the units may follow the number; Tab
    // accepts and moves to the Y field with its text selected.
    display.click(onScreen(kXField.x, kXField.y));
    settle();
    display.key(0xff50); // Home
    controlChord('a');
    display.type("-1.25m");
    display.key(kTab);
    settle();
    EXPECT_NEAR(plugin->controller()->getParamNormalized(kX), (-1.25 + 4.0) / 8.0, 1e-6);
    display.type(".5");
    display.key(kReturn);
    settle();
    EXPECT_NEAR(plugin->controller()->getParamNormalized(kY), (0.5 + 4.0) / 8.0, 1e-6);

    // Escape restores: nothing is sent.
    componentHandler.edits.clear();
    display.click(onScreen(kXField.x, kXField.y));
    settle();
    display.type("3");
    display.key(kEscape);
    settle();
    EXPECT_TRUE(componentHandler.edits.empty());
    EXPECT_NEAR(plugin->controller()->getParamNormalized(kX), (-1.25 + 4.0) / 8.0, 1e-6);

    // A click outside the field (on the panel) accepts; a comma is refused.
    display.click(onScreen(kXField.x, kXField.y));
    settle();
    display.type("3");
    display.click(onScreen(480, 380));
    settle();
    EXPECT_NEAR(plugin->controller()->getParamNormalized(kX), (3.0 + 4.0) / 8.0, 1e-6);
    componentHandler.edits.clear();
    display.click(onScreen(kXField.x, kXField.y));
    settle();
    display.type("2,5");
    display.key(kReturn);
    settle();
    EXPECT_TRUE(componentHandler.edits.empty());
    EXPECT_NEAR(plugin->controller()->getParamNormalized(kX), (3.0 + 4.0) / 8.0, 1e-6);
    view->removed();
}

// The field shows the value as the host's generic controls show it: a value the host sets is
// drawn exactly as the host's text typed into the field is drawn.
TEST_F(EditorTest, TheFieldsShowWhatTheHostShows)
{
    ASSERT_EQ(attach(frame), kResultTrue);
    settle();
    const struct {
        double metres;
        const char* hostText;
    } cases[] = {{1.016, "1.02"}, {1.165, "1.17"}, {-0.595, "-0.60"}, {-0.004, "0.00"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hostText);
        const double normalized = (c.metres + 4.0) / 8.0;
        plugin->controller()->setParamNormalized(kX, normalized);
        String128 text{};
        ASSERT_EQ(plugin->controller()->getParamStringByValue(kX, normalized, text), kResultTrue);
        EXPECT_EQ(VST3Host::toUtf8(text), c.hostText);
        settle();
        const auto shown = xFieldPixels();
        display.click(onScreen(kXField.x, kXField.y));
        settle();
        display.type(c.hostText);
        display.key(kReturn);
        settle();
        EXPECT_EQ(xFieldPixels(), shown);
    }
    view->removed();
}

TEST_F(EditorTest, EveryScaleResizesTheHostWindow)
{
    ASSERT_EQ(attach(frame), kResultTrue);
    settle();
    // The host's window follows what the view asks for (the child window is the editor's own).
    const int sizes[][2] = {{364, 260}, {420, 300}, {476, 340}, {560, 400}, {700, 500}, {840, 600}};
    for (int index = 5; index >= 0; --index) {
        frame.resizes.clear();
        plugin->controller()->setParamNormalized(kScaleGUI, index / 5.0);
        settle(80);
        ASSERT_EQ(frame.resizes.size(), 1u) << "index " << index;
        EXPECT_EQ(frame.resizes[0], ViewRect(0, 0, sizes[index][0], sizes[index][1])) << "index " << index;
        ViewRect size;
        view->getSize(&size);
        EXPECT_EQ(size, frame.resizes[0]);
        const VSTGUI::CRect area = display.rootRect(editorWindow());
        EXPECT_NEAR(area.getWidth(), sizes[index][0], 1) << "index " << index;
        EXPECT_NEAR(area.getHeight(), sizes[index][1], 1) << "index " << index;
    }
    // At giant the handle is drawn at 150 % (X starts at its default, 4 m).
    plugin->controller()->setParamNormalized(kScaleGUI, 1.0);
    settle();
    EXPECT_NEAR(handleCentre(1.5), handleDownOf(1.0), 1.5);
    view->removed();
}

// A host whose window is larger than the editor asked for (Ardour's toolbar makes its window at
// least 392 wide): the view takes the host's size and every pixel beside the template is the
// panel, also where the larger giant editor was drawn before.
TEST_F(EditorTest, AViewLargerThanTheTemplateShowsThePanelBesideIt)
{
    ASSERT_EQ(attach(frame), kResultTrue);
    settle();
    plugin->controller()->setParamNormalized(kScaleGUI, 1.0);
    settle();
    plugin->controller()->setParamNormalized(kScaleGUI, 0.0);
    settle();
    ASSERT_FALSE(frame.resizes.empty());
    EXPECT_EQ(frame.resizes.back(), ViewRect(0, 0, 364, 260));
    const struct {
        const char* how;
        ViewRect size;
    } hosts[] = {{"wider and shorter", ViewRect(0, 0, 392, 259)}, {"larger both ways", ViewRect(0, 0, 500, 330)}};
    for (const auto& host : hosts) {
        ASSERT_EQ(view->onSize(const_cast<ViewRect*>(&host.size)), kResultTrue);
        settle();
        const int width = host.size.getWidth(), height = host.size.getHeight();
        ASSERT_EQ(display.rootRect(editorWindow()).getWidth(), width) << host.how;
        const auto pixels = display.image(editorWindow(), 0, 0, static_cast<uint16_t>(width), static_cast<uint16_t>(height));
        ASSERT_EQ(pixels.size(), size_t(width) * height);
        int beside = 0, wrong = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                if (x < 364 && y < 260)
                    continue;
                ++beside;
                if (pixels[size_t(y) * width + x] != kPanel && wrong++ == 0)
                    ADD_FAILURE() << host.how << ": (" << x << ", " << y << ") is " << std::hex
                                  << pixels[size_t(y) * width + x];
            }
        EXPECT_GT(beside, 0) << host.how;
        EXPECT_EQ(wrong, 0) << host.how << ": of " << beside << " pixels beside the template";
        EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 0xff00ffu), 0) << host.how;
    }
    view->removed();
}

// A host automating "Scale GUI" faster than the editor's timer: a hundred changes between two
// ticks give one request of the host's window, for the last of them.
TEST_F(EditorTest, AHundredScaleChangesWithinATickResizeTheWindowOnce)
{
    ASSERT_EQ(attach(frame), kResultTrue);
    settle();
    frame.resizes.clear();
    for (int i = 1; i <= 100; ++i)
        plugin->controller()->setParamNormalized(kScaleGUI, (i % 6) / 5.0); // ends on 4, "large"
    EXPECT_TRUE(frame.resizes.empty());
    settle(120);
    EXPECT_THAT(frame.resizes, ::testing::ElementsAre(ViewRect(0, 0, 700, 500)));
    EXPECT_EQ(display.rootRect(editorWindow()).getWidth(), 700);
    view->removed();
}

// The size menu's list pops up in a window of its own, in the editor's panel colour (no white
// list on the dark editor), and at giant it is half as large again as at normal.
TEST_F(EditorTest, TheSizeMenuPopsUpInTheEditorsColoursAtItsScale)
{
    ASSERT_EQ(attach(frame), kResultTrue);
    settle();
    auto popUp = [&](double zoom) {
        const auto before = display.children(display.root());
        display.click(onScreen(kSizeMenu.x * zoom, kSizeMenu.y * zoom));
        settle();
        const auto opened = newTopLevels(before);
        VSTGUI::CRect area;
        if (opened.size() != 1) {
            ADD_FAILURE() << opened.size() << " windows opened at " << zoom;
            return area;
        }
        area = display.rootRect(opened[0]);
        const auto pixels = pixelsOf(opened[0]);
        const auto panel = std::count(pixels.begin(), pixels.end(), kPanel);
        EXPECT_GT(panel, static_cast<long>(pixels.size() / 2)) << "the list's background at " << zoom;
        EXPECT_EQ(std::count_if(pixels.begin(), pixels.end(), [](uint32_t p) { return p >= 0xf0f0f0u; }), 0)
            << "nothing white at " << zoom;
        EXPECT_EQ(pixels.front(), kFieldFrame) << "its frame at " << zoom;
        display.key(kEscape);
        settle();
        EXPECT_TRUE(newTopLevels(before).empty()) << "dismissed at " << zoom;
        return area;
    };
    const VSTGUI::CRect normal = popUp(1.0);
    plugin->controller()->setParamNormalized(kScaleGUI, 1.0);
    settle();
    const VSTGUI::CRect giant = popUp(1.5);
    EXPECT_NEAR(giant.getHeight(), normal.getHeight() * 1.5, 2);
    EXPECT_NEAR(giant.getWidth(), normal.getWidth() * 1.5, 2);
    view->removed();
}

// At giant a control's tooltip is drawn at 150 % too, in the editor's colours.
TEST_F(EditorTest, TooltipsFollowTheEditorsScaleAndColours)
{
    plugin->controller()->setParamNormalized(kScaleGUI, 1.0);
    ASSERT_EQ(attach(frame), kResultTrue);
    settle();
    const auto before = display.children(display.root());
    display.moveTo(onScreen(kSizeMenu.x * 1.5, kSizeMenu.y * 1.5));
    settle(50);
    display.moveTo(onScreen(kSizeMenu.x * 1.5 + 2, kSizeMenu.y * 1.5));
    ASSERT_TRUE(frame.runUntil([&] { return !newTopLevels(before).empty(); }, 4000)) << "no tooltip";
    settle(100);
    const auto shown = newTopLevels(before);
    ASSERT_EQ(shown.size(), 1u);
    const VSTGUI::CRect area = display.rootRect(shown[0]);
    // One line: 16 high with 3 above and below at 100 %.
    EXPECT_GE(area.getHeight(), 1.5 * 22 - 1);
    const auto pixels = pixelsOf(shown[0]);
    ASSERT_FALSE(pixels.empty());
    EXPECT_EQ(pixels.front(), kFieldFrame) << "border";
    EXPECT_EQ(pixels[2 * static_cast<size_t>(area.getWidth()) + 2], kPanel) << "background";
    EXPECT_GT(std::count(pixels.begin(), pixels.end(), 0xe6eaefu), 10) << "text in the editor's text colour";
    view->removed();
}

TEST_F(EditorTest, AttachedAgainAfterRemovalWorksAsTheFirstTime)
{
    ASSERT_EQ(attach(frame), kResultTrue);
    settle();
    EXPECT_EQ(view->removed(), kResultTrue);
    EXPECT_EQ(frame.eventHandlerCount() + frame.timerCount(), 0u);
    EXPECT_TRUE(parentIsEmpty(parent));

    plugin->controller()->setParamNormalized(kX, 0.25);
    frame.resizes.clear();
    ASSERT_EQ(attach(frame), kResultTrue);
    settle();
    EXPECT_THAT(frame.resizes, ::testing::ElementsAre(ViewRect(0, 0, 560, 400)));
    EXPECT_NEAR(handleCentre(), handleDownOf(0.25), 1.5);
    view->removed();
}

TEST_F(EditorTest, AHundredOpeningsLeaveNothingBehind)
{
    display.sync();
    const size_t clients = display.clientCount();
    const auto resources = display.resourceTotals();
    for (int i = 0; i < 100; ++i) {
        if (i % 10 == 0)
            view = nullptr; // now and then a fresh view
        ASSERT_EQ(attach(frame), kResultTrue) << i;
        frame.runFor(1);
        ASSERT_EQ(view->removed(), kResultTrue) << i;
        ASSERT_EQ(frame.eventHandlerCount() + frame.timerCount(), 0u) << "opening " << i;
    }
    EXPECT_TRUE(parentIsEmpty(parent));
    EXPECT_GE(frame.registrationsMade(), 200u);
    // Every opening's connection and what it made on the server are gone.
    EXPECT_EQ(display.clientCount(), clients);
    EXPECT_EQ(display.resourceTotals(), resources);
}

// The module ends the toolkit at its last unload and starts it afresh at the next load; the
// module really goes (nothing of the toolkit keeps it in the process).
TEST_F(EditorTest, TheModuleLoadedAgainOpensItsEditorAgain)
{
    ASSERT_EQ(attach(frame), kResultTrue);
    settle();
    view->removed();
    view = nullptr;
    const std::string path = module->path();
    plugin.reset();
    module.reset();
    EXPECT_FALSE(VST3Host::PluginModule::isLoaded(path));

    std::string error;
    module = VST3Host::PluginModule::load(velmoraBundlePath(), error);
    ASSERT_TRUE(module) << error;
    plugin = makeInstance();
    ASSERT_TRUE(plugin);
    frame.resizes.clear();
    ASSERT_EQ(attach(frame), kResultTrue);
    settle();
    EXPECT_EQ(frame.resizes.size(), 1u);
    EXPECT_NEAR(handleCentre(), handleDownOf(1.0), 1.5);
    view->removed();
}

TEST_F(EditorTest, TwoInstancesHaveIndependentEditors)
{
    auto second = makeInstance();
    ASSERT_TRUE(second);
    HostPlugFrame secondFrame;
    const xcb_window_t secondParent = display.createParent(50, 500, 700, 400, 0x00ff00);
    IPtr<IPlugView> secondView = owned(second->controller()->createView("editor"));
    secondView->setFrame(&secondFrame);

    ASSERT_EQ(attach(frame), kResultTrue);
    ASSERT_EQ(secondView->attached(reinterpret_cast<void*>(static_cast<uintptr_t>(secondParent)),
                                   kPlatformTypeX11EmbedWindowID),
              kResultTrue);
    settle();
    secondFrame.runFor(100);

    // Giant on the first: only the first asks for a new size.
    secondFrame.resizes.clear();
    plugin->controller()->setParamNormalized(kScaleGUI, 1.0);
    settle();
    EXPECT_TRUE(secondFrame.resizes.empty());
    EXPECT_EQ(display.rootRect(display.children(secondParent).front()).getWidth(), 560);

    // Closing the first leaves the second registered and drawing.
    view->removed();
    EXPECT_EQ(frame.eventHandlerCount() + frame.timerCount(), 0u);
    EXPECT_GE(secondFrame.eventHandlerCount(), 1u);
    second->controller()->setParamNormalized(kX, 1.0);
    secondFrame.runFor(150);
    display.sync();
    EXPECT_FALSE(display.children(secondParent).empty());
    secondView->removed();
    EXPECT_EQ(secondFrame.eventHandlerCount() + secondFrame.timerCount(), 0u);
    secondView = nullptr;
    display.destroy(secondParent);
}

} // namespace
