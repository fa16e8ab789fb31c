// Bitmaps at double resolution: name#2x.png beside name.png is drawn in its place when the zoom is
// above 1, looked up under the same rules as name.png, and ignored when it does not fit.
#include "ToolkitTestSupport.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <unistd.h>

namespace VSTGUI {
namespace {

using testing::ScratchFolder;

constexpr CColor kSmallColour{200, 40, 40, 255};
constexpr CColor kLargeColour{40, 40, 200, 255};

TEST(DoubleResolutionBitmap, NameOfTheLargerFile)
{
    const std::pair<std::string, std::string> cases[] = {
        {"knob.png", "knob#2x.png"},         {"art/knob.png", "art/knob#2x.png"},
        {"knob.strip.png", "knob.strip#2x.png"}, {"knob", "knob#2x"},
        {"art.v2/knob", "art.v2/knob#2x"},   {".png", ".png#2x"},
        {"/abs/pad.png", "/abs/pad#2x.png"},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(CBitmap::doubleResolutionName(name), expected) << name;
}

// A view showing a 10 x 10 bitmap, drawn at each zoom: the small file's colour up to 1, the large
// one's above, and the view's size never changes.
TEST(DoubleResolutionBitmap, ChosenWhenTheZoomIsAboveOne)
{
    ScratchFolder scratch;
    ASSERT_TRUE(testing::writeSolidPng(scratch.file("back.png"), 10, 10, kSmallColour));
    ASSERT_TRUE(testing::writeSolidPng(scratch.file("back#2x.png"), 20, 20, kLargeColour));
    SharedPointer<CBitmap> bitmap;
    {
        ResourceFolderScope resources(scratch.path());
        bitmap = makeOwned<CBitmap>(CResourceDescription("back.png"));
    }
    ASSERT_EQ(bitmap->getSize(), CPoint(10, 10)) << "the size is the small file's";
    ASSERT_NE(bitmap->getDoubleResolutionSurface(), nullptr);

    const std::pair<double, CColor> cases[] = {
        {0.65, kSmallColour}, {1.0, kSmallColour}, {1.25, kLargeColour}, {1.5, kLargeColour}, {2.0, kLargeColour}};
    for (const auto& [zoom, expected] : cases) {
        testing::OffscreenEditor editor(10, 10, zoom);
        auto* view = editor.add(new CView(CRect(0, 0, 10, 10)));
        view->setBackground(bitmap);
        EXPECT_EQ(editor.pixelAt(CPoint(5, 5)), expected) << "zoom " << zoom;
        const int edge = static_cast<int>(10 * zoom) - 1;
        EXPECT_EQ(editor.screen->getPixel(edge, edge), expected) << "zoom " << zoom << ": filled to the edge";
    }
}

// The larger file is decoded when a zoom above 1 first asks for it, not when the bitmap is made:
// drawn at 1, the bitmap has read nothing of it, so a file changed after that is the one shown.
TEST(DoubleResolutionBitmap, DecodedOnlyWhenFirstDrawnAboveOne)
{
    ScratchFolder scratch;
    ASSERT_TRUE(testing::writeSolidPng(scratch.file("back.png"), 10, 10, kSmallColour));
    ASSERT_TRUE(testing::writeSolidPng(scratch.file("back#2x.png"), 20, 20, kSmallColour));
    SharedPointer<CBitmap> bitmap;
    {
        ResourceFolderScope resources(scratch.path());
        bitmap = makeOwned<CBitmap>(CResourceDescription("back.png"));
    }
    const auto drawnAt = [&](double zoom) {
        testing::OffscreenEditor editor(10, 10, zoom);
        editor.add(new CView(CRect(0, 0, 10, 10)))->setBackground(bitmap);
        return editor.pixelAt(CPoint(5, 5));
    };
    EXPECT_EQ(drawnAt(1.0), kSmallColour);
    ASSERT_TRUE(testing::writeSolidPng(scratch.file("back#2x.png"), 20, 20, kLargeColour));
    EXPECT_EQ(drawnAt(1.5), kLargeColour);
    ASSERT_EQ(::unlink(scratch.file("back#2x.png").c_str()), 0);
    EXPECT_EQ(drawnAt(1.5), kLargeColour) << "decoded once, kept";
}

// A knob strip at double resolution: the offset of frame i (in the bitmap's units) picks frame i
// of the large strip, with nothing of its neighbours at the edges.
TEST(DoubleResolutionBitmap, FramesOfAStripComeFromTheLargerStrip)
{
    ScratchFolder scratch;
    std::vector<CColor> small, large;
    for (int i = 0; i < 5; ++i) {
        small.push_back(testing::frameColour(i));
        large.push_back(testing::frameColour(i + 5));
    }
    ASSERT_TRUE(testing::writeStripPng(scratch.file("knob.png"), 8, 8, small));
    ASSERT_TRUE(testing::writeStripPng(scratch.file("knob#2x.png"), 16, 16, large));
    auto strip = SharedPointer<CBitmap>::adopt(CBitmap::loadFromFile(scratch.file("knob.png")));
    ASSERT_EQ(strip->getSize(), CPoint(8, 40));

    for (double zoom : {1.0, 1.5}) {
        testing::OffscreenEditor editor(8, 8, zoom);
        auto* knob = editor.add(new CAnimKnob(CRect(0, 0, 8, 8), nullptr, 1, 5, 8, strip));
        for (int frame = 0; frame < 5; ++frame) {
            knob->setValue(frame / 4.f);
            knob->invalid();
            const CColor expected = zoom > 1 ? large[frame] : small[frame];
            EXPECT_EQ(editor.pixelAt(CPoint(4, 4)), expected) << "zoom " << zoom << ", frame " << frame;
            const int edge = static_cast<int>(8 * zoom) - 1;
            EXPECT_EQ(editor.screen->getPixel(0, 0), expected) << "zoom " << zoom << ", frame " << frame;
            EXPECT_EQ(editor.screen->getPixel(edge, edge), expected) << "zoom " << zoom << ", frame " << frame;
        }
    }
}

// At zoom 2 each device pixel is one pixel of the large file: a one-pixel checkerboard stays sharp.
TEST(DoubleResolutionBitmap, LargerPixelsLandOneToOneAtZoomTwo)
{
    ScratchFolder scratch;
    ASSERT_TRUE(testing::writeSolidPng(scratch.file("grid.png"), 6, 6, kSmallColour));
    cairo_surface_t* checker = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 12, 12);
    auto* pixels = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(checker));
    const int stride = cairo_image_surface_get_stride(checker) / 4;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            pixels[y * stride + x] = (x + y) % 2 ? 0xffffffffu : 0xff000000u;
    cairo_surface_mark_dirty(checker);
    ASSERT_EQ(cairo_surface_write_to_png(checker, scratch.file("grid#2x.png").c_str()), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(checker);

    auto bitmap = SharedPointer<CBitmap>::adopt(CBitmap::loadFromFile(scratch.file("grid.png")));
    testing::OffscreenEditor editor(8, 8, 2.0);
    auto* view = editor.add(new CView(CRect(1, 1, 7, 7)));
    view->setBackground(bitmap);
    editor.screen->renderAll();
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            const CColor expected = (x + y) % 2 ? kWhiteCColor : kBlackCColor;
            ASSERT_EQ(editor.screen->getPixel(x + 2, y + 2), expected) << "device pixel " << x + 2 << ", " << y + 2;
        }
}

// Larger files that do not fit, or that the resource folder does not give, leave the small one.
TEST(DoubleResolutionBitmap, LargerFilesThatDoNotFitAreIgnored)
{
    ScratchFolder outside;
    ASSERT_TRUE(testing::writeSolidPng(outside.file("far#2x.png"), 20, 20, kLargeColour));
    struct Case {
        const char* what;
        int width, height; // of the larger file; 0 writes none
        const char* content;  // written instead of a PNG when set
        bool linkOutside;
    };
    const Case cases[] = {
        {"no larger file", 0, 0, nullptr, false},
        {"same size", 10, 10, nullptr, false},
        {"twice as wide only", 20, 10, nullptr, false},
        {"three times", 30, 30, nullptr, false},
        {"no PNG", 0, 0, "not a PNG", false},
        {"a link out of the folder", 0, 0, nullptr, true},
    };
    for (const auto& c : cases) {
        ScratchFolder scratch;
        ASSERT_TRUE(testing::writeSolidPng(scratch.file("back.png"), 10, 10, kSmallColour));
        if (c.width) {
            ASSERT_TRUE(testing::writeSolidPng(scratch.file("back#2x.png"), c.width, c.height, kLargeColour));
        }
        if (c.content)
            scratch.write("back#2x.png", c.content);
        if (c.linkOutside) {
            ASSERT_EQ(symlink(outside.file("far#2x.png").c_str(), scratch.file("back#2x.png").c_str()), 0);
        }
        SharedPointer<CBitmap> bitmap;
        {
            ResourceFolderScope resources(scratch.path());
            bitmap = makeOwned<CBitmap>(CResourceDescription("back.png"));
        }
        EXPECT_EQ(bitmap->getSize(), CPoint(10, 10)) << c.what;
        EXPECT_EQ(bitmap->getDoubleResolutionSurface(), nullptr) << c.what;
        testing::OffscreenEditor editor(10, 10, 1.5);
        editor.add(new CView(CRect(0, 0, 10, 10)))->setBackground(bitmap);
        EXPECT_EQ(editor.pixelAt(CPoint(5, 5)), kSmallColour) << c.what;
    }

    // Loaded by path (as a description's bitmaps are), a link beside the file that leads out of its
    // folder is not followed either.
    ScratchFolder linked;
    ASSERT_TRUE(testing::writeSolidPng(linked.file("back.png"), 10, 10, kSmallColour));
    ASSERT_EQ(symlink(outside.file("far#2x.png").c_str(), linked.file("back#2x.png").c_str()), 0);
    auto byPath = SharedPointer<CBitmap>::adopt(CBitmap::loadFromFile(linked.file("back.png")));
    EXPECT_TRUE(byPath->isLoaded());
    EXPECT_EQ(byPath->getDoubleResolutionSurface(), nullptr);

    // Without the small file there is no bitmap, whatever lies beside it.
    ScratchFolder lonely;
    ASSERT_TRUE(testing::writeSolidPng(lonely.file("back#2x.png"), 20, 20, kLargeColour));
    auto missing = SharedPointer<CBitmap>::adopt(CBitmap::loadFromFile(lonely.file("back.png")));
    EXPECT_FALSE(missing->isLoaded());
    EXPECT_EQ(missing->getDoubleResolutionSurface(), nullptr);
}

} // namespace
} // namespace VSTGUI
