// How the bundled editor looks, opened as the plug-in opens it (the core's parameters at their
// defaults): at each of the six sizes it matches its committed reference image within a small
// tolerance and no view reaches past the frame; no two controls or texts overlap; every text fits
// its view and stays legible at the smallest size.
// VELMORA_WRITE_EDITOR_REFERENCES=1 writes the reference images afresh (after a deliberate change
// of the editor's look) instead of comparing.
#include "GUIPluginConnector.h"
#include "PluginCore.h"
#include "PluginGUI.h"
#include "RecordingEditController.h"
#include "ReservedIDs.h"
#include "ToolkitTestSupport.h"

#include "vstgui/drawing/COffscreenContext.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>

namespace VSTGUI::testing {
namespace {

const std::string kDescription = std::string(VELMORA_RESOURCES) + "/PluginGUI.uidesc";
const std::string kReferences = VELMORA_EDITOR_REFERENCES;

// The sizes of "Scale GUI" and the window each asks the host for.
struct Scale {
    const char* name;
    double zoom;
    int width, height;
};
const Scale kScales[] = {{"tiny", 0.65, 364, 260},  {"small", 0.75, 420, 300}, {"medium", 0.85, 476, 340},
                         {"normal", 1.0, 560, 400}, {"large", 1.25, 700, 500}, {"giant", 1.5, 840, 600}};

// The editor on the core's defaults (X 4 m, Y 0 m, NFC 0 m, not bypassed), open offscreen.
struct DefaultEditor {
    DefaultEditor()
    {
        controller.parameters = {{2, {1.0, -4.0, 4.0}}, {3, {0.5, -4.0, 4.0}}, {6, {0.0, 0.0, 4.0}},
                                 {kScaleGUITag, {0.6, 0.0, 5.0, 5}}};
        controller.changed = [this](uint32_t id, double normalized) {
            if (ControlUpdateReceiver* record = gui.getControlUpdateReceiver(static_cast<int32_t>(id)))
                record->updateFromNormalized(static_cast<float>(normalized), nullptr);
        };
        const auto copies = core.makePluginParameterVectorCopy(true);
        EXPECT_TRUE(gui.open("Editor", nullptr, &copies, kDefaultNative, &connector));
    }
    ~DefaultEditor() { gui.close(); }

    // As the host sets "Scale GUI", applied at the timer's next tick.
    void scaleTo(int index)
    {
        controller.setParameterNormalized(kScaleGUITag, index / 5.0);
        gui.idle();
    }
    OffscreenPlatformFrame* screen() { return OffscreenPlatformFrame::of(gui.getFrame()); }

    PluginCore core;
    RecordingEditController controller;
    GUIPluginConnector connector{&core, &controller};
    PluginGUI gui{kDescription.c_str()};
};

// Every view below container that is not a container, with its rectangle in frame coordinates.
void forEachLeaf(CViewContainer* container, CPoint offset, const std::function<void(CView*, CRect)>& visit)
{
    for (uint32_t i = 0; i < container->getNbViews(); ++i) {
        CView* view = container->getView(i);
        CRect area = view->getViewSize();
        area.offset(offset.x, offset.y);
        if (auto* inner = dynamic_cast<CViewContainer*>(view))
            forEachLeaf(inner, area.getTopLeft(), visit);
        else
            visit(view, area);
    }
}

// Pixels differing by more than kChannelTolerance in a channel count; at most kPixelShare of
// them may (font rasterisation may move an edge).
constexpr int kChannelTolerance = 24;
constexpr double kPixelShare = 0.002;

TEST(EditorLook, EachSizeMatchesItsReferenceAndNothingReachesPastTheFrame)
{
    DefaultEditor editor;
    const bool write = std::getenv("VELMORA_WRITE_EDITOR_REFERENCES") != nullptr;
    for (int index = 0; index < 6; ++index) {
        const Scale& scale = kScales[index];
        SCOPED_TRACE(scale.name);
        editor.scaleTo(index);
        OffscreenPlatformFrame* screen = editor.screen();
        screen->renderAll();
        const int width = screen->getWidth(), height = screen->getHeight();
        // Every view lies inside the window the host gives the editor at this size.
        forEachLeaf(editor.gui.getFrame(), CPoint(0, 0), [&](CView*, CRect area) {
            EXPECT_GE(area.left * scale.zoom, 0);
            EXPECT_GE(area.top * scale.zoom, 0);
            EXPECT_LE(area.right * scale.zoom, scale.width) << area.right;
            EXPECT_LE(area.bottom * scale.zoom, scale.height) << area.bottom;
        });

        const std::string reference = kReferences + "/editor-" + scale.name + ".png";
        if (write) {
            ASSERT_TRUE(screen->writePNG(reference));
            continue;
        }
        std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> expected(
            cairo_image_surface_create_from_png(reference.c_str()), &cairo_surface_destroy);
        ASSERT_EQ(cairo_surface_status(expected.get()), CAIRO_STATUS_SUCCESS) << reference;
        ASSERT_EQ(cairo_image_surface_get_width(expected.get()), width);
        ASSERT_EQ(cairo_image_surface_get_height(expected.get()), height);
        int differing = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const CColor a = screen->getPixel(x, y);
                const CColor b = readImagePixel(expected.get(), x, y);
                differing += std::abs(a.red - b.red) > kChannelTolerance ||
                             std::abs(a.green - b.green) > kChannelTolerance ||
                             std::abs(a.blue - b.blue) > kChannelTolerance;
            }
        EXPECT_LE(differing, kPixelShare * width * height) << differing << " pixels differ from " << reference;
    }
}

// The pad's lettering at each size, with the handle at the front, back, left and right of the
// 4 m circle: not one of its pixels (nor any pixel next to one) changes from the picture with the
// handle over the listener's head, so the handle covers no letter. The lettering's pixels are
// the pad's light grey ones between the head and the 4 m circle's ticks (whose grey the handle
// may cover; the art's own test checks the lettering against the handle to the circle).
TEST(EditorLook, TheHandleAtTheCompassPointsCoversNoLettering)
{
    DefaultEditor editor;
    constexpr double kPadLeft = 16, kPadTop = 60, kPadSize = 320, kHeadRadius = 22, kInsideCircle = 143;
    auto isLettering = [](const CColor& c) {
        const int low = std::min({c.red, c.green, c.blue}), high = std::max({c.red, c.green, c.blue});
        return low >= 0x60 && high - low <= 0x30;
    };
    // X and Y normalised: front, back, left (+Y), right; then over the head.
    const std::pair<double, double> compass[] = {{1.0, 0.5}, {0.0, 0.5}, {0.5, 1.0}, {0.5, 0.0}};
    for (int index = 0; index < 6; ++index) {
        const Scale& scale = kScales[index];
        SCOPED_TRACE(scale.name);
        editor.scaleTo(index);
        auto picture = [&](double x, double y) {
            editor.controller.setParameterNormalized(2, x);
            editor.controller.setParameterNormalized(3, y);
            OffscreenPlatformFrame* screen = editor.screen();
            screen->renderAll();
            const int left = static_cast<int>(kPadLeft * scale.zoom), top = static_cast<int>(kPadTop * scale.zoom);
            const int side = static_cast<int>(kPadSize * scale.zoom);
            std::vector<CColor> pixels;
            for (int py = top; py < top + side; ++py)
                for (int px = left; px < left + side; ++px)
                    pixels.push_back(screen->getPixel(px, py));
            return pixels;
        };
        const int side = static_cast<int>(kPadSize * scale.zoom);
        const auto parked = picture(0.5, 0.5);
        std::vector<size_t> lettering;
        for (int py = 0; py < side; ++py)
            for (int px = 0; px < side; ++px) {
                const double dx = px - side / 2.0, dy = py - side / 2.0;
                const double distance = std::hypot(dx, dy) / scale.zoom;
                if (distance > kHeadRadius && distance < kInsideCircle &&
                    isLettering(parked[static_cast<size_t>(py * side + px)]))
                    lettering.push_back(static_cast<size_t>(py * side + px));
            }
        EXPECT_GT(lettering.size(), 150u) << "the lettering is seen";
        for (const auto& [x, y] : compass) {
            SCOPED_TRACE(::testing::Message() << "X " << x << ", Y " << y);
            const auto moved = picture(x, y);
            int covered = 0;
            for (const size_t at : lettering) {
                const int px = static_cast<int>(at % side), py = static_cast<int>(at / side);
                for (int ny = std::max(0, py - 1); ny <= std::min(side - 1, py + 1); ++ny)
                    for (int nx = std::max(0, px - 1); nx <= std::min(side - 1, px + 1); ++nx) {
                        const CColor a = parked[static_cast<size_t>(ny * side + nx)];
                        const CColor b = moved[static_cast<size_t>(ny * side + nx)];
                        const bool changed = std::abs(a.red - b.red) > 8 || std::abs(a.green - b.green) > 8 ||
                                   std::abs(a.blue - b.blue) > 8;
                        covered += changed;
                    }
            }
            EXPECT_EQ(covered, 0);
        }
    }
}

// The relative luminance and contrast ratio of two colours, as accessibility guidelines reckon them.
double luminance(const CColor& c)
{
    auto channel = [](uint8_t value) {
        const double v = value / 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red) + 0.7152 * channel(c.green) + 0.0722 * channel(c.blue);
}
double contrast(const CColor& a, const CColor& b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(EditorLook, TextsFitTheirViewsAndStayLegibleAtTheSmallestSize)
{
    DefaultEditor editor;
    auto* measure = COffscreenContext::create(8, 8);
    const CColor panel = editor.screen()->getPixel(2, 300);
    int texts = 0;
    forEachLeaf(editor.gui.getFrame(), CPoint(0, 0), [&](CView* view, CRect area) {
        auto* display = dynamic_cast<CParamDisplay*>(view);
        if (!display || dynamic_cast<CXYPad*>(view) || !display->getFont())
            return;
        ++texts;
        const std::string text = display->getDisplayText();
        SCOPED_TRACE(text);
        // At least 8 pixels tall at 65 %.
        EXPECT_GE(display->getFont()->getSize() * 0.65, 8.0);
        measure->setFont(display->getFont());
        EXPECT_LE(measure->getStringWidth(text) + 2 * display->getTextInset().x, area.getWidth());
        EXPECT_LE(display->getFont()->getSize() * 1.2, area.getHeight() + 0.5);
        // Against its own background, or the panel where it has none.
        const CColor back = display->getTransparency() ? panel : display->getBackColor();
        EXPECT_GE(contrast(display->getFontColor(), back), 4.5);
    });
    EXPECT_GE(texts, 9);
    measure->forget();
}

TEST(EditorLook, NoTwoControlsOrTextsOverlap)
{
    DefaultEditor editor;
    std::vector<std::pair<CView*, CRect>> leaves;
    forEachLeaf(editor.gui.getFrame(), CPoint(0, 0), [&](CView* view, CRect area) {
        if (dynamic_cast<CControl*>(view))
            leaves.emplace_back(view, area);
    });
    for (size_t i = 0; i < leaves.size(); ++i)
        for (size_t j = i + 1; j < leaves.size(); ++j) {
            EXPECT_FALSE(leaves[i].second.rectOverlap(leaves[j].second))
                << leaves[i].second.left << "," << leaves[i].second.top << " and " << leaves[j].second.left << ","
                << leaves[j].second.top;
        }
}

} // namespace
} // namespace VSTGUI::testing
