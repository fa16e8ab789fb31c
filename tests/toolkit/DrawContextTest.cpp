// Drawing into an image: fills, strokes, clipping, the transform stack, bitmaps, gradients and
// text, checked on pixels.
#include "ToolkitTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

namespace VSTGUI {
namespace {

using testing::ScratchFolder;

// The handle owns the context that create returns, so each test starts on a surface of its own and
// frees it on leaving. Width and height are in pixels, and the default of 40 by 40 leaves room for
// several separate shapes in one test.
SharedPointer<COffscreenContext> makeContext(int w = 40, int h = 40)
{
    return SharedPointer<COffscreenContext>::adopt(COffscreenContext::create(w, h));
}

// An untouched pixel of a new context reads as this. Comparing with it demands that all four
// components are zero, so a pixel with colour but no alpha would not pass as empty.
constexpr CColor kNothing{0, 0, 0, 0};

TEST(DrawContext, FilledAndStrokedRectsStayInsideTheirPixels)
{
    auto context = makeContext();
    context->setFillColor(kRedCColor);
    // Rects are half open: this one covers columns 5 to 14 and rows 5 to 9, so (14, 9) is its last
    // pixel.
    context->drawRect(CRect(5, 5, 15, 10), kDrawFilled);
    EXPECT_EQ(context->getPixel(5, 5), kRedCColor);
    EXPECT_EQ(context->getPixel(14, 9), kRedCColor);
    EXPECT_EQ(context->getPixel(15, 9), kNothing) << "right edge exclusive";
    EXPECT_EQ(context->getPixel(14, 10), kNothing) << "bottom edge exclusive";

    context->setFrameColor(kBlueCColor);
    context->setLineWidth(1);
    // With a width of 1 the frame takes columns 20 and 29, not 30, so a stroked rect touches the
    // same outer pixels as a filled one.
    context->drawRect(CRect(20, 20, 30, 30), kDrawStroked);
    EXPECT_EQ(context->getPixel(20, 20), kBlueCColor);
    EXPECT_EQ(context->getPixel(29, 25), kBlueCColor) << "the frame lies inside the rect";
    EXPECT_EQ(context->getPixel(30, 25), kNothing);
    EXPECT_EQ(context->getPixel(25, 25), kNothing) << "stroked only";

    // An aliased one-pixel line covers exactly one column.
    context->drawLine(CPoint(35, 0), CPoint(35, 10));
    // Both neighbours are checked because a line centred on the boundary at x = 35 would spread
    // over columns 34 and 35.
    EXPECT_EQ(context->getPixel(35, 5), kBlueCColor);
    EXPECT_EQ(context->getPixel(34, 5), kNothing);
    EXPECT_EQ(context->getPixel(36, 5), kNothing);
}

TEST(DrawContext, ClipAndTransformStack)
{
    auto context = makeContext();
    context->setClipRect(CRect(0, 0, 10, 10));
    context->setFillColor(kGreenCColor);
    // The fill is larger than the clip, so the edge found between (9, 9) and (10, 10) can only
    // come from the clip.
    context->drawRect(CRect(0, 0, 40, 40), kDrawFilled);
    EXPECT_EQ(context->getPixel(9, 9), kGreenCColor);
    EXPECT_EQ(context->getPixel(10, 10), kNothing);
    context->resetClipRect();

    context->pushTransform(CGraphicsTransform().scale(2, 2));
    // A hairline is one device pixel expressed in user units, so under a scale of 2 it is 1 / 2 =
    // 0.5.
    EXPECT_DOUBLE_EQ(context->getHairlineSize(), 0.5);
    // A pushed transform works inside the ones below it. A point is first moved by 5 and then
    // doubled, so (0, 0) lands on pixel 10 and (5, 5) on pixel 20.
    context->pushTransform(CGraphicsTransform().translate(5, 5));
    // The clip is given in the current user space and kept in pixels.
    context->setClipRect(CRect(0, 0, 5, 5));
    EXPECT_EQ(context->getClipRect(), CRect(0, 0, 5, 5));
    context->setFillColor(kRedCColor);
    context->drawRect(CRect(0, 0, 100, 100), kDrawFilled);
    context->popTransform();
    // Only the scale is left after one pop. The clip still covers pixels 10 to 20, and divided by
    // 2 that reads as 5 to 10.
    EXPECT_EQ(context->getClipRect(), CRect(5, 5, 10, 10)) << "the same pixels seen from the outer space";
    context->popTransform();
    context->popTransform(); // one pop too many is harmless
    // The green fill never reached (10, 10), so red here shows that the second clip let the second
    // fill through, and (20, 20) shows where it stopped.
    EXPECT_EQ(context->getPixel(10, 10), kRedCColor);
    EXPECT_EQ(context->getPixel(19, 19), kRedCColor);
    EXPECT_EQ(context->getPixel(20, 20), kNothing);
    EXPECT_DOUBLE_EQ(context->getHairlineSize(), 1.0);

    // Saved state comes back with its clip.
    context->saveGlobalState();
    // Clip and fill colour are both changed after the save, so the restore has something to undo
    // in each.
    context->setClipRect(CRect(0, 0, 1, 1));
    context->setFillColor(kBlackCColor);
    context->restoreGlobalState();
    EXPECT_EQ(context->getFillColor(), kRedCColor);
    // No transform is active any more, so user space and pixels agree and the restored clip reads
    // as its pixel range 10 to 20.
    EXPECT_EQ(context->getClipRect(), CRect(10, 10, 20, 20));
}

TEST(DrawContext, GlobalAlphaScalesEverything)
{
    auto context = makeContext();
    context->setGlobalAlpha(0.5f);
    context->setFillColor(kWhiteCColor);
    context->drawRect(CRect(0, 0, 4, 4), kDrawFilled);
    // Half of 255 is 127.5, and the tolerance of 1 accepts rounding in either direction.
    EXPECT_NEAR(context->getPixel(1, 1).alpha, 128, 1);
}

// The strip holds three frames of 10 by 10 stacked downwards: red in rows 0 to 9, green in 10 to
// 19, blue in 20 to 29. The offset names the bitmap point that lands on the destination's top left
// corner, so its y chooses the frame.
TEST(DrawContext, BitmapRegionFromOffsetIntoDestination)
{
    ScratchFolder scratch;
    ASSERT_TRUE(testing::writeStripPng(scratch.file("strip.png"), 10, 10,
                                       {kRedCColor, kGreenCColor, kBlueCColor}));
    auto bitmap = SharedPointer<CBitmap>::adopt(CBitmap::loadFromFile(scratch.file("strip.png")));
    // The offsets below count on this size, so a wrong one ends the test here instead of failing
    // every later check.
    ASSERT_EQ(bitmap->getWidth(), 10);
    ASSERT_EQ(bitmap->getHeight(), 30);

    auto context = makeContext();
    context->drawBitmap(bitmap, CRect(5, 5, 15, 15), CPoint(0, 10));
    // Destination (5, 5) shows bitmap row 10 and (14, 14) shows row 19, the first and last green
    // rows. An offset wrong by one row would bring in red or blue.
    EXPECT_EQ(context->getPixel(5, 5), kGreenCColor);
    EXPECT_EQ(context->getPixel(14, 14), kGreenCColor);
    EXPECT_EQ(context->getPixel(15, 15), kNothing) << "nothing outside the destination";

    // A destination taller than what is left of the bitmap gets only what is there.
    context->drawBitmap(bitmap, CRect(20, 0, 30, 40), CPoint(0, 20));
    // From offset 20 only 10 of the 30 rows remain. Rows 0 to 9 of the destination turn blue, and
    // the other 30 stay empty instead of repeating or stretching the frame.
    EXPECT_EQ(context->getPixel(25, 9), kBlueCColor);
    EXPECT_EQ(context->getPixel(25, 10), kNothing);

    // Offsets outside the bitmap draw nothing.
    context->drawBitmap(bitmap, CRect(30, 30, 40, 40), CPoint(0, 30));
    // Row 30 is one past the last, and x = -1 lies left of the bitmap. The second call must be
    // dropped as a whole: a copy clipped to the valid part would have left red at (35, 35).
    context->drawBitmap(bitmap, CRect(30, 30, 40, 40), CPoint(-1, 0));
    EXPECT_EQ(context->getPixel(35, 35), kNothing);

    // Zoomed, the strip's neighbouring frames do not bleed into the edge of the copy.
    auto zoomed = makeContext(30, 30);
    // Scaled by 1.5 the 10 units become pixels 0 to 14. Interpolation at the edges could mix in
    // red from row 9 or blue from row 20, so both corners must be exactly green.
    zoomed->pushTransform(CGraphicsTransform().scale(1.5, 1.5));
    zoomed->drawBitmap(bitmap, CRect(0, 0, 10, 10), CPoint(0, 10));
    EXPECT_EQ(zoomed->getPixel(0, 0), kGreenCColor);
    EXPECT_EQ(zoomed->getPixel(14, 14), kGreenCColor);
}

// loadFromFile gives back an object even when loading fails, and the test uses it without a null
// check. Failure shows in the zero size and in isLoaded, and drawing such a bitmap must leave the
// context untouched.
TEST(DrawContext, MissingOrBrokenBitmapsHaveNoSizeAndDrawNothing)
{
    ScratchFolder scratch;
    scratch.write("garbage.png", "this is not a PNG");
    for (const std::string& name : {scratch.file("absent.png"), scratch.file("garbage.png"), std::string()}) {
        auto bitmap = SharedPointer<CBitmap>::adopt(CBitmap::loadFromFile(name));
        EXPECT_EQ(bitmap->getWidth(), 0) << name;
        EXPECT_FALSE(bitmap->isLoaded());
        auto context = makeContext(4, 4);
        context->drawBitmap(bitmap, CRect(0, 0, 4, 4));
        EXPECT_EQ(context->getPixel(1, 1), kNothing);
    }
    // Integer IDs name no resource on this platform.
    EXPECT_FALSE(makeOwned<CBitmap>(CResourceDescription(42))->isLoaded());
}

TEST(DrawContext, BitmapFoundByNameInTheResourceFolderOnly)
{
    ScratchFolder scratch;
    // Width and height differ so that a size with the two swapped would be noticed.
    ASSERT_TRUE(testing::writeSolidPng(scratch.file("knob.png"), 3, 4, kRedCColor));
    {
        // The inner block ends the scope's life, so the checks after it run with the folder
        // already reset. While it lives, names are looked up inside the folder and absolute ones
        // are refused.
        ResourceFolderScope resources(scratch.path());
        EXPECT_EQ(makeOwned<CBitmap>(CResourceDescription("knob.png"))->getSize(), CPoint(3, 4));
        EXPECT_FALSE(makeOwned<CBitmap>(CResourceDescription(scratch.file("knob.png")))->isLoaded())
            << "an absolute name leaves the resource folder";
    }
    EXPECT_EQ(getResourceFolder(), "") << "the folder belongs to the scope";
    // The same bare name fails now because nothing points to the scratch folder any more, while
    // the full path, refused a moment ago, works.
    EXPECT_FALSE(makeOwned<CBitmap>(CResourceDescription("knob.png"))->isLoaded());
    EXPECT_TRUE(makeOwned<CBitmap>(CResourceDescription(scratch.file("knob.png")))->isLoaded())
        << "outside a description's build a name is a path of the program's";
}

// Text that is no UTF-8 is drawn with replacement characters, and the context keeps drawing.
TEST(DrawContext, TextThatIsNoUTF8LeavesLaterDrawingIntact)
{
    // Each text breaks UTF-8 in another way: a lead byte without its followers, bytes that never
    // occur in it, a sequence cut short, an encoded surrogate and an overlong form. A check that
    // knows only some of these would let the others reach the text drawing.
    for (const std::string& text : {std::string("caf\xe9"), std::string("\xff\xfe"), std::string("cut \xe2\x82"),
                                    std::string("\xed\xa0\x80 surrogate"), std::string("\xc0\xaf overlong")}) {
        auto context = makeContext(60, 20);
        context->setFontColor(kWhiteCColor);
        // A positive width shows that the text is measured with its replacements and not dropped.
        EXPECT_GT(context->getStringWidth(text), 0) << text;
        context->drawString(text, CRect(0, 0, 40, 20), kLeftText);
        context->setFillColor(kRedCColor);
        // The box starts at column 45 and the text's rect ends at 40, so neither check can be
        // satisfied by the other's pixels. It is drawn after the text because a cairo context in
        // an error state ignores what follows.
        context->drawRect(CRect(45, 5, 55, 15), kDrawFilled);
        EXPECT_EQ(context->getPixel(50, 10), kRedCColor) << "after " << ::testing::PrintToString(text);
        // Glyph shapes depend on the installed font, so the scan asks only for some ink anywhere
        // in the text's rect.
        bool drewText = false;
        for (int x = 0; x < 40; ++x)
            for (int y = 0; y < 20; ++y)
                drewText = drewText || context->getPixel(x, y).alpha != 0;
        EXPECT_TRUE(drewText) << ::testing::PrintToString(text);
    }
    // Well-formed sequences of three and four bytes must pass, so the check cannot simply refuse
    // everything beyond ASCII.
    EXPECT_TRUE(isValidUTF8("\xe2\x82\xac plain \xf0\x9f\x8e\xb5"));
    // The literals are split before the b because it is a hex digit and would otherwise be read as
    // part of the escape. One bad byte becomes one U+FFFD, which is three bytes long.
    EXPECT_EQ(toValidUTF8("a\xff" "b"), "a\xef\xbf\xbd" "b");
    // The sequence would stand for U+110000. Each of its four bytes is replaced separately, so
    // four replacement characters come out.
    EXPECT_EQ(toValidUTF8("\xf4\x90\x80\x80"), "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd")
        << "nothing above U+10FFFF";
}

// An ellipse or arc whose place or size is no finite number draws nothing, and the context keeps
// drawing (cairo would keep its matrix in error for everything after it).
TEST(DrawContext, ShapesThatAreNoNumbersLeaveLaterDrawingIntact)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The bad value sits in a different place each time: the left edge, the right edge, and both
    // vertical edges. The last shape has a finite width, so checking the horizontal values alone
    // would not catch it.
    for (const CRect& shape : {CRect(nan, 0, 10, 10), CRect(0, 0, inf, 10), CRect(-inf, 0, 10, 10),
                               CRect(0, nan, 10, nan)}) {
        auto context = makeContext(60, 20);
        context->setFillColor(kWhiteCColor);
        context->drawEllipse(shape, kDrawFilledAndStroked);
        auto path = SharedPointer<CGraphicsPath>::adopt(context->createGraphicsPath());
        // The arc takes the same rect through a path, a second way for the bad numbers to reach
        // the drawing.
        path->addArc(shape, 0, 90, true);
        context->drawGraphicsPath(path, CDrawContext::kPathStroked);
        context->setFillColor(kRedCColor);
        context->drawRect(CRect(45, 5, 55, 15), kDrawFilled);
        EXPECT_EQ(context->getPixel(50, 10), kRedCColor) << shape.left << " " << shape.right;
    }
}

TEST(DrawContext, PathsAndLinearGradients)
{
    auto context = makeContext(20, 20);
    auto path = SharedPointer<CGraphicsPath>::adopt(context->createGraphicsPath());
    // The rounding with radius 6 removes the corner pixels, but the curve still touches all four
    // sides, so the bounding box is the full rect.
    path->addRoundRect(CRect(0, 0, 20, 20), 6);
    EXPECT_EQ(path->getBoundingBox(), CRect(0, 0, 20, 20));
    auto gradient = SharedPointer<CGradient>::adopt(CGradient::create(0, 1, kBlackCColor, kWhiteCColor));
    // Black lies at y = 0 and white at y = 20. The middle of row 1 is at 1.5 / 20, about 19 of
    // 255, and that of row 18 at 18.5 / 20, about 236, which leaves some room to the limits of 40
    // and 215.
    context->fillLinearGradient(path, *gradient, CPoint(0, 0), CPoint(0, 20));
    EXPECT_EQ(context->getPixel(0, 0), kNothing) << "the round corner is cut";
    const CColor top = context->getPixel(10, 1);
    const CColor bottom = context->getPixel(10, 18);
    EXPECT_LT(top.red, 40);
    EXPECT_GT(bottom.red, 215);
    EXPECT_EQ(context->getPixel(10, 10).alpha, 255);

    auto ring = makeContext(20, 20);
    auto circle = SharedPointer<CGraphicsPath>::adopt(ring->createGraphicsPath());
    circle->addEllipse(CRect(0, 0, 20, 20));
    ring->setFrameColor(kRedCColor);
    ring->setLineWidth(2);
    ring->setDrawMode(kAntiAliasing);
    ring->drawGraphicsPath(circle, CDrawContext::kPathStroked);
    EXPECT_EQ(ring->getPixel(10, 10), kNothing);
    // The pixel lies on the antialiased outline, so its exact alpha is left open and only some
    // coverage is required.
    EXPECT_GT(ring->getPixel(10, 0).alpha, 0);
}

TEST(DrawContext, TextIsDrawnInsideItsRectWhereTheAlignmentPutsIt)
{
    // Measuring needs no room to draw in, so one pixel is enough.
    auto measure = makeContext(1, 1);
    const CCoord width = measure->getStringWidth("WWW");
    EXPECT_GT(width, 10);
    EXPECT_GT(measure->getStringWidth("WWWW"), width);

    // Columns are visited from left to right, so first keeps the earliest column with ink and last
    // ends on the latest. Both stay -1 when nothing was drawn. Alpha up to 100 is passed over as
    // the faint rim of a glyph.
    auto columnsWithInk = [](COffscreenContext& c) {
        int first = -1, last = -1;
        for (int x = 0; x < c.getWidth(); ++x)
            for (int y = 0; y < c.getHeight(); ++y)
                if (c.getPixel(x, y).alpha > 100) {
                    if (first < 0)
                        first = x;
                    last = x;
                }
        return std::make_pair(first, last);
    };
    for (auto [align, name] : {std::pair{kLeftText, "left"}, {kCenterText, "center"}, {kRightText, "right"}}) {
        auto context = makeContext(120, 20);
        context->setFontColor(kBlackCColor);
        context->drawString("WWW", CRect(0, 0, 120, 20), align);
        const auto [first, last] = columnsWithInk(*context);
        // This has to stop the test: without ink, first would be -1 and would pass the left
        // alignment's check below.
        ASSERT_GE(first, 0) << name;
        // The rect is 120 wide. The few pixels of tolerance allow for the blank space a font
        // leaves beside its glyphs; centred text is judged by the middle of its ink, expected near
        // 60.
        if (align == kLeftText)
            EXPECT_LT(first, 4) << name;
        else if (align == kRightText)
            EXPECT_GT(last, 114) << name;
        else
            EXPECT_NEAR((first + last) / 2.0, 60, 4) << name;
    }
}

TEST(DrawContext, WritesAPngThatReadsBack)
{
    ScratchFolder scratch;
    auto context = makeContext(6, 3);
    context->setFillColor(CColor(10, 20, 30, 255));
    context->drawRect(CRect(0, 0, 6, 3), kDrawFilled);
    ASSERT_TRUE(context->writePNG(scratch.file("out.png")));
    auto bitmap = SharedPointer<CBitmap>::adopt(CBitmap::loadFromFile(scratch.file("out.png")));
    EXPECT_EQ(bitmap->getSize(), CPoint(6, 3));
    // A PNG file starts with one non-ASCII byte followed by the letters PNG, hence the three
    // characters from position 1.
    EXPECT_EQ(testing::readFile(scratch.file("out.png")).substr(1, 3), "PNG");
    // Missing folders are not created on the way; the call reports the failure through its result.
    EXPECT_FALSE(context->writePNG(scratch.file("no/such/folder/out.png")));
}

} // namespace
} // namespace VSTGUI
