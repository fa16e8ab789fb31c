// Geometry values, transforms and button states.
#include "vstgui/vstgui.h"

#include <gtest/gtest.h>

namespace VSTGUI {
namespace {

TEST(Geometry, RectBasicsAndExclusiveEdges)
{
    CRect r(10, 20, 110, 70);
    EXPECT_EQ(r.getWidth(), 100);
    EXPECT_EQ(r.getHeight(), 50);
    EXPECT_TRUE(r.pointInside(CPoint(10, 20)));
    EXPECT_TRUE(r.pointInside(CPoint(109.9, 69.9)));
    EXPECT_FALSE(r.pointInside(CPoint(110, 30))) << "right edge is exclusive";
    EXPECT_FALSE(r.pointInside(CPoint(50, 70))) << "bottom edge is exclusive";
    EXPECT_FALSE(r.pointInside(CPoint(9.99, 30)));

    // Each operation works on a fresh copy of r, so no result builds on the one before.
    EXPECT_EQ(CRect(r).offset(5, -5), CRect(15, 15, 115, 65));
    // The inset applies to both sides: x runs from 10 + 10 to 110 - 10, y from 20 + 5 to 70 - 5.
    EXPECT_EQ(CRect(r).inset(10, 5), CRect(20, 25, 100, 65));
    EXPECT_EQ(CRect(r).moveTo(0, 0), CRect(0, 0, 100, 50));
    // The second point is a size and not a corner: 3 + 5 = 8 and 4 + 6 = 10.
    EXPECT_EQ(CRect(CPoint(3, 4), CPoint(5, 6)), CRect(3, 4, 8, 10));
    // bound keeps the common part: the larger of the left and top edges, the smaller of the right
    // and bottom ones.
    EXPECT_EQ(CRect(r).bound(CRect(100, 0, 200, 30)), CRect(100, 20, 110, 30));
    EXPECT_TRUE(CRect(r).bound(CRect(500, 500, 600, 600)).isEmpty());
    // Taken as a point at the origin, the empty rect would have stretched the result to (0, 0,
    // 110, 70).
    EXPECT_EQ(CRect().unite(r), r) << "an empty rect takes the other as it is";
    EXPECT_EQ(CRect(0, 0, 1, 1).unite(CRect(5, 5, 6, 6)), CRect(0, 0, 6, 6));
    EXPECT_TRUE(r.rectOverlap(CRect(109, 69, 200, 200)));
    EXPECT_FALSE(r.rectOverlap(CRect(110, 20, 200, 70))) << "touching is not overlapping";
}

TEST(Geometry, TransformAndInverse)
{
    struct Case {
        CGraphicsTransform t;
        CPoint in;
        CPoint out;
    };
    // Chained calls apply in the order written: translate(10, 0).scale(2, 3) takes (1, 1) to (11,
    // 1) and then to (22, 3). Scaling first would give (12, 3).
    const Case cases[] = {
        {CGraphicsTransform(), {3, 4}, {3, 4}},
        {CGraphicsTransform().scale(1.5, 1.5), {10, 20}, {15, 30}},
        {CGraphicsTransform().translate(5, 7), {1, 1}, {6, 8}},
        {CGraphicsTransform().translate(10, 0).scale(2, 3), {1, 1}, {22, 3}},
        {CGraphicsTransform(0.65, 0.65, 0, 0), {100, 200}, {65, 130}},
    };
    for (const auto& c : cases) {
        const CPoint out = c.t.transform(c.in);
        EXPECT_DOUBLE_EQ(out.x, c.out.x) << "in " << c.in.x << "," << c.in.y;
        EXPECT_DOUBLE_EQ(out.y, c.out.y);
        // The way back starts from the computed point. It may lose a last digit to rounding, hence
        // the small tolerance instead of an exact comparison.
        const CPoint back = c.t.inverseTransform(out);
        EXPECT_NEAR(back.x, c.in.x, 1e-12);
        EXPECT_NEAR(back.y, c.in.y, 1e-12);
    }
    const CGraphicsTransform zoom = CGraphicsTransform().scale(1.5, 1.5);
    EXPECT_EQ(zoom.transform(CRect(10, 10, 20, 30)), CRect(15, 15, 30, 45));
    EXPECT_EQ(zoom.inverseTransform(CRect(15, 15, 30, 45)), CRect(10, 10, 20, 30));
    // A mirrored transform still answers a proper rect.
    EXPECT_EQ(CGraphicsTransform(-1, 1, 0, 0).transform(CRect(1, 0, 3, 2)), CRect(-3, 0, -1, 2));
    // Composition: (a * b)(p) = a(b(p)).
    const CGraphicsTransform a(2, 2, 1, 0), b(1, 1, 0, 5);
    const CPoint p(1, 1);
    // b moves (1, 1) to (1, 6) and a makes that (3, 12). The other order would end at (3, 7), so
    // the test can tell them apart.
    EXPECT_EQ((a * b).transform(p), a.transform(b.transform(p)));
}

TEST(Geometry, ZeroScaleInvertsToIdentityInsteadOfDividingByZero)
{
    const CGraphicsTransform broken(0, 0, 4, 4);
    EXPECT_FALSE(broken.isInvertible());
    // The point comes back unchanged; not even the translation by 4 is taken off.
    EXPECT_EQ(broken.inverseTransform(CPoint(7, 8)), CPoint(7, 8));
}

TEST(Geometry, ButtonState)
{
    const CButtonState left(kLButton);
    EXPECT_TRUE(left.isLeftButton());
    EXPECT_EQ(left.getModifierState(), 0);
    const CButtonState leftShift(kLButton | kShift);
    EXPECT_TRUE(leftShift.isLeftButton()) << "modifiers do not change which button is held";
    EXPECT_EQ(leftShift.getModifierState(), kShift);
    // The left button has to be the only one held, while modifiers are left out of that question.
    EXPECT_FALSE(CButtonState(kLButton | kRButton).isLeftButton()) << "two buttons are not the left button";
    EXPECT_FALSE(CButtonState(kRButton).isLeftButton());
    // Several modifiers come back together as one combined value, without the button.
    EXPECT_EQ(CButtonState(kLButton | kControl | kAlt).getModifierState(), kControl | kAlt);
    EXPECT_EQ(CButtonState(kLButton | kShift), leftShift);
    EXPECT_NE(left, leftShift);
    EXPECT_TRUE(leftShift & kShift);
}

} // namespace
} // namespace VSTGUI
