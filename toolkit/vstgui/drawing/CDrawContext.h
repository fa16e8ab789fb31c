// CDrawContext: everything views draw with, over a cairo surface: line width and style, draw
// mode, fill/frame/font colours, font, global alpha, a clip rectangle and a transform stack;
// lines, rectangles, ellipses, text, bitmaps, paths and linear gradients.
// The context holds one reference to its surface. Coordinates are the user space of the current
// transform; the clip is kept in device pixels so that popping a transform restores it exactly.
// UI thread only.
#pragma once

#include "../base/CBaseObject.h"
#include "../base/CColor.h"
#include "../base/CGraphicsTransform.h"
#include "../base/Geometry.h"
#include "../resources/CFontDesc.h"

#include <string>
#include <utility>
#include <vector>

using cairo_t = struct _cairo;
using cairo_surface_t = struct _cairo_surface;

namespace VSTGUI {

class CBitmap;
class CGradient;
class CGraphicsPath;

enum CDrawMode : int32_t {
    kAliasing = 0,
    kAntiAliasing = 1,
};

enum CDrawStyle : int32_t {
    kDrawStroked = 0,
    kDrawFilled = 1,
    kDrawFilledAndStroked = 2,
};

enum CHoriTxtAlign : int32_t {
    kLeftText = 0,
    kCenterText = 1,
    kRightText = 2,
};

class CLineStyle {
public:
    enum LineCap : int32_t { kLineCapButt = 0, kLineCapRound, kLineCapSquare };
    enum LineJoin : int32_t { kLineJoinMiter = 0, kLineJoinRound, kLineJoinBevel };

    constexpr CLineStyle(LineCap cap = kLineCapButt, LineJoin join = kLineJoinMiter) : cap(cap), join(join) {}
    LineCap getLineCap() const { return cap; }
    LineJoin getLineJoin() const { return join; }
    void setLineCap(LineCap newCap) { cap = newCap; }
    void setLineJoin(LineJoin newJoin) { join = newJoin; }
    bool operator==(const CLineStyle& o) const { return cap == o.cap && join == o.join; }

private:
    LineCap cap;
    LineJoin join;
};

constexpr CLineStyle kLineSolid{};

class CDrawContext : public CBaseObject {
public:
    enum PathDrawMode : int32_t { kPathFilled = 0, kPathFilledEvenOdd, kPathStroked };
    using LinePair = std::pair<CPoint, CPoint>;
    using LineList = std::vector<LinePair>;

    // Draws into surface (remembered for the context's life); surfaceRect is its size in pixels.
    CDrawContext(cairo_surface_t* surface, const CRect& surfaceRect);
    ~CDrawContext() override;
    CDrawContext(const CDrawContext&) = delete;
    CDrawContext& operator=(const CDrawContext&) = delete;

    void setLineWidth(CCoord width) { state.lineWidth = width; }
    CCoord getLineWidth() const { return state.lineWidth; }
    void setLineStyle(const CLineStyle& style) { state.lineStyle = style; }
    const CLineStyle& getLineStyle() const { return state.lineStyle; }
    void setDrawMode(CDrawMode mode) { state.drawMode = mode; }
    CDrawMode getDrawMode() const { return state.drawMode; }
    void setFillColor(const CColor& color) { state.fillColor = color; }
    CColor getFillColor() const { return state.fillColor; }
    void setFrameColor(const CColor& color) { state.frameColor = color; }
    CColor getFrameColor() const { return state.frameColor; }
    void setFontColor(const CColor& color) { state.fontColor = color; }
    CColor getFontColor() const { return state.fontColor; }
    // A null font selects kNormalFont.
    void setFont(const CFontDesc* font, CCoord size = 0, int32_t style = -1);
    const CFontDesc& getFont() const { return state.font; }
    void setGlobalAlpha(float alpha);
    float getGlobalAlpha() const { return state.globalAlpha; }

    // The clip replaces the previous one (containers save and restore it around children); it is
    // given in the current user space, rounded to whole device pixels, and never extends past
    // the surface.
    void setClipRect(const CRect& clip);
    CRect getClipRect() const;
    void resetClipRect();

    void pushTransform(const CGraphicsTransform& transform);
    void popTransform();
    const CGraphicsTransform& getCurrentTransform() const { return currentTransform; }
    // Scoped pushTransform.
    class Transform {
    public:
        Transform(CDrawContext& context, const CGraphicsTransform& t) : context(context) { context.pushTransform(t); }
        ~Transform() { context.popTransform(); }
        Transform(const Transform&) = delete;
        Transform& operator=(const Transform&) = delete;

    private:
        CDrawContext& context;
    };

    // Saves and restores every setting above, the clip included.
    void saveGlobalState();
    void restoreGlobalState();

    void drawLine(const CPoint& start, const CPoint& end);
    void drawLine(const LinePair& line) { drawLine(line.first, line.second); }
    void drawLines(const LineList& lines);
    void drawPolygon(const std::vector<CPoint>& points, CDrawStyle style = kDrawStroked);
    // Stroked rectangles and ellipses keep their line inside rect.
    void drawRect(const CRect& rect, CDrawStyle style = kDrawStroked);
    void drawEllipse(const CRect& rect, CDrawStyle style = kDrawStroked);
    // Clears rect to transparent.
    void clearRect(const CRect& rect);

    // Text vertically centred in rect and clipped to it.
    void drawString(const std::string& text, const CRect& rect, CHoriTxtAlign align = kCenterText,
                    bool antialias = true);
    // Text whose baseline starts at point.
    void drawString(const std::string& text, const CPoint& point, bool antialias = true);
    CCoord getStringWidth(const std::string& text);

    // Copies the bitmap's region that starts at offset into destRect (at the bitmap's own scale,
    // under the current transform); nothing is drawn outside destRect or beyond the bitmap.
    // Where the transform makes a unit more than one device pixel and the bitmap has a
    // double-resolution image, the pixels come from that one (offset and size in the bitmap's units).
    void drawBitmap(CBitmap* bitmap, const CRect& destRect, const CPoint& offset = CPoint(0, 0), float alpha = 1.f);

    CGraphicsPath* createGraphicsPath();
    void drawGraphicsPath(CGraphicsPath* path, PathDrawMode mode = kPathFilled,
                          const CGraphicsTransform* transformation = nullptr);
    void fillLinearGradient(CGraphicsPath* path, const CGradient& gradient, const CPoint& startPoint,
                            const CPoint& endPoint, bool evenOdd = false,
                            const CGraphicsTransform* transformation = nullptr);

    // The width in user space of one device pixel.
    CCoord getHairlineSize() const;

    const CRect& getSurfaceRect() const { return surfaceRect; }
    cairo_t* getCairo() const { return cr; }

private:
    struct State {
        CCoord lineWidth{1};
        CLineStyle lineStyle{};
        CDrawMode drawMode{kAliasing};
        CColor fillColor{kWhiteCColor};
        CColor frameColor{kBlackCColor};
        CColor fontColor{kWhiteCColor};
        CFontDesc font{*kNormalFont};
        float globalAlpha{1.f};
        CRect deviceClip;
    };

    void applyMatrix();
    void applyClip();
    void setSourceColor(const CColor& color);
    void prepareStroke();
    void applyAntialias();
    void selectFont();
    // Half a device pixel in user space when an aliased stroke of odd pixel width would fall
    // between pixel rows.
    CPoint pixelAlignmentOffset() const;

    cairo_t* cr{nullptr};
    cairo_surface_t* surface{nullptr};
    CRect surfaceRect;
    State state;
    std::vector<State> stateStack;
    CGraphicsTransform currentTransform;
    std::vector<CGraphicsTransform> transformStack;
};

} // namespace VSTGUI
