// CDrawContext over cairo; see CDrawContext.h.
#include "CDrawContext.h"

#include "../base/UTF8Text.h"
#include "../resources/CBitmap.h"
#include "CGradient.h"
#include "CGraphicsPath.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace VSTGUI {

namespace {
// text itself when cairo can take it, else a repaired copy kept in `repaired`: text that is no
// UTF-8 would put the cairo context into an error state that stops every later drawing call.
const std::string& drawableText(const std::string& text, std::string& repaired)
{
    // The result refers to one of the two arguments, so both strings must outlive its use. Valid
    // text is passed through without a copy.
    if (isValidUTF8(text))
        return text;
    repaired = toValidUTF8(text);
    return repaired;
}
} // namespace

// Takes a reference of its own on the target, which the destructor gives back; the caller's
// reference is left as it was.
CDrawContext::CDrawContext(cairo_surface_t* target, const CRect& rect)
    : surface(cairo_surface_reference(target)), surfaceRect(rect)
{
    cr = cairo_create(surface);
    // A fresh State does not know the surface, so its clip has to be set before applyClip hands it
    // to cairo.
    state.deviceClip = surfaceRect;
    applyClip();
}

CDrawContext::~CDrawContext()
{
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

// Copies the font into the state, so a size or style override leaves the caller's font unchanged.
// A size of 0 or below and a negative style keep the font's own values, while style 0 is a real
// override. cairo learns of the font only in selectFont, when text is measured or drawn.
void CDrawContext::setFont(const CFontDesc* font, CCoord size, int32_t style)
{
    state.font = font ? *font : *kNormalFont;
    if (size > 0)
        state.font.setSize(size);
    if (style >= 0)
        state.font.setStyle(style);
}

// Stored only; it is multiplied into the alpha of colours, gradient stops and bitmaps when they
// are drawn.
void CDrawContext::setGlobalAlpha(float alpha) { state.globalAlpha = std::clamp(alpha, 0.f, 1.f); }

void CDrawContext::setClipRect(const CRect& clip)
{
    // Whole pixels: neighbouring views whose shared edge falls inside a pixel (at a zoom) then
    // tile the pixels without a gap or a half-covered seam.
    const CRect device = currentTransform.transform(clip);
    // At a zoom of 1.5 a shared edge at 33 lies at 49.5 and rounds to 50 for both neighbours, so
    // one ends exactly where the other starts.
    state.deviceClip = CRect(std::round(device.left), std::round(device.top), std::round(device.right),
                             std::round(device.bottom));
    state.deviceClip.bound(surfaceRect);
    applyClip();
}

// Because of that rounding the result can differ from the rectangle that was set: 33 at a zoom of
// 1.5 comes back as 50 / 1.5, about 33.33.
CRect CDrawContext::getClipRect() const { return currentTransform.inverseTransform(state.deviceClip); }

void CDrawContext::resetClipRect()
{
    state.deviceClip = surfaceRect;
    applyClip();
}

void CDrawContext::applyClip()
{
    // cairo can only narrow a clip, so the old one is dropped first. The identity matrix is needed
    // because deviceClip is already in device pixels; applyMatrix then brings the user transform
    // back.
    cairo_reset_clip(cr);
    cairo_identity_matrix(cr);
    const CRect& c = state.deviceClip;
    // A negative width or height would make cairo span the rectangle in the other direction and
    // leave an area open. Zero gives an empty clip, under which nothing is drawn.
    cairo_rectangle(cr, c.left, c.top, std::max(0.0, c.getWidth()), std::max(0.0, c.getHeight()));
    cairo_clip(cr);
    applyMatrix();
}

void CDrawContext::applyMatrix()
{
    // Replaces cairo's whole matrix instead of multiplying onto it, so it mirrors currentTransform
    // whatever was set before. Only scale and offset are passed; the two shear terms are zero.
    cairo_matrix_t m;
    cairo_matrix_init(&m, currentTransform.scaleX, 0, 0, currentTransform.scaleY, currentTransform.dx,
                      currentTransform.dy);
    cairo_set_matrix(cr, &m);
}

void CDrawContext::pushTransform(const CGraphicsTransform& transform)
{
    // The previous transform is saved as a whole, so popTransform needs no inverse and gathers no
    // rounding error.
    transformStack.push_back(currentTransform);
    currentTransform = currentTransform * transform;
    applyMatrix();
}

void CDrawContext::popTransform()
{
    // A pop without a matching push leaves the transform as it is.
    if (transformStack.empty())
        return;
    currentTransform = transformStack.back();
    transformStack.pop_back();
    applyMatrix();
}

// The transform is not part of State: it has its own stack, and restoring the state under another
// transform keeps that transform.
void CDrawContext::saveGlobalState() { stateStack.push_back(state); }

void CDrawContext::restoreGlobalState()
{
    if (stateStack.empty())
        return;
    state = stateStack.back();
    stateStack.pop_back();
    // The clip must be pushed to cairo at once, since the drawing methods do not set it. Colours,
    // line settings and font are handed over when something is drawn.
    applyClip();
}

void CDrawContext::setSourceColor(const CColor& color)
{
    // Both alphas multiply: a colour alpha of 128 under a global alpha of 0.5 draws at about 0.25.
    cairo_set_source_rgba(cr, color.red / 255.0, color.green / 255.0, color.blue / 255.0,
                          color.alpha / 255.0 * state.globalAlpha);
}

// Governs shapes only; text smoothing is set through the font options in drawString.
void CDrawContext::applyAntialias()
{
    cairo_set_antialias(cr, state.drawMode == kAntiAliasing ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
}

// Also replaces the source colour, so a shape that is filled and stroked has to finish its fill
// before this call.
void CDrawContext::prepareStroke()
{
    applyAntialias();
    cairo_set_line_width(cr, state.lineWidth);
    // Both tables are indexed by the enum values of CLineStyle, so their order must follow LineCap
    // and LineJoin. The clamp keeps a value outside the enum from reading past them.
    static constexpr cairo_line_cap_t caps[] = {CAIRO_LINE_CAP_BUTT, CAIRO_LINE_CAP_ROUND, CAIRO_LINE_CAP_SQUARE};
    static constexpr cairo_line_join_t joins[] = {CAIRO_LINE_JOIN_MITER, CAIRO_LINE_JOIN_ROUND,
                                                  CAIRO_LINE_JOIN_BEVEL};
    cairo_set_line_cap(cr, caps[std::clamp<int32_t>(state.lineStyle.getLineCap(), 0, 2)]);
    cairo_set_line_join(cr, joins[std::clamp<int32_t>(state.lineStyle.getLineJoin(), 0, 2)]);
    setSourceColor(state.frameColor);
}

CPoint CDrawContext::pixelAlignmentOffset() const
{
    if (state.drawMode != kAliasing)
        return {};
    auto offsetFor = [this](double scale) {
        // A width of 1 at scale 1 covers one pixel, so the line moves by 0.5 onto a pixel's
        // centre. At scale 2 it covers two and stays put; at scale 3 it covers three and moves by
        // 0.5 / 3 units, again half a pixel. A scale of 0 is excluded from the division.
        const long devicePixels = std::lround(state.lineWidth * std::fabs(scale));
        return (devicePixels % 2 == 1 && scale != 0) ? 0.5 / scale : 0.0;
    };
    return {offsetFor(currentTransform.scaleX), offsetFor(currentTransform.scaleY)};
}

void CDrawContext::drawLine(const CPoint& start, const CPoint& end) { drawLines({{start, end}}); }

void CDrawContext::drawLines(const LineList& lines)
{
    if (lines.empty())
        return;
    prepareStroke();
    const CPoint o = pixelAlignmentOffset();
    // All lines go into one path with a single stroke, so a translucent colour is not blended
    // twice where they cross. Each move starts a new subpath, which keeps separate lines from
    // being joined.
    cairo_new_path(cr);
    for (const auto& line : lines) {
        cairo_move_to(cr, line.first.x + o.x, line.first.y + o.y);
        cairo_line_to(cr, line.second.x + o.x, line.second.y + o.y);
    }
    cairo_stroke(cr);
}

void CDrawContext::drawPolygon(const std::vector<CPoint>& points, CDrawStyle style)
{
    // The path is not closed: the fill joins the last point to the first by itself, but the stroke
    // does not, so a closed outline needs the first point repeated at the end.
    if (points.size() < 2)
        return;
    cairo_new_path(cr);
    cairo_move_to(cr, points.front().x, points.front().y);
    for (size_t i = 1; i < points.size(); ++i)
        cairo_line_to(cr, points[i].x, points[i].y);
    if (style != kDrawStroked) {
        applyAntialias();
        setSourceColor(state.fillColor);
        // The preserving calls keep the path for the stroke that may follow.
        cairo_fill_preserve(cr);
    }
    if (style != kDrawFilled) {
        prepareStroke();
        cairo_stroke_preserve(cr);
    }
    // Drops the preserved path; clearRect and applyClip add to the current path without starting a
    // new one and would pick it up.
    cairo_new_path(cr);
}

void CDrawContext::drawRect(const CRect& rect, CDrawStyle style)
{
    if (style != kDrawStroked) {
        applyAntialias();
        setSourceColor(state.fillColor);
        cairo_new_path(cr);
        cairo_rectangle(cr, rect.left, rect.top, rect.getWidth(), rect.getHeight());
        cairo_fill(cr);
    }
    if (style != kDrawFilled) {
        prepareStroke();
        CRect inner(rect);
        // cairo centres a stroke on its path. With a line width of 2, a rectangle from 0 to 10 is
        // stroked along 1 to 9, and the line covers 0 to 2 and 8 to 10.
        inner.inset(state.lineWidth / 2, state.lineWidth / 2);
        cairo_new_path(cr);
        cairo_rectangle(cr, inner.left, inner.top, inner.getWidth(), inner.getHeight());
        cairo_stroke(cr);
    }
}

void CDrawContext::drawEllipse(const CRect& rect, CDrawStyle style)
{
    // Goes through CGraphicsPath for its handling of empty and non-finite rectangles, which add
    // nothing to the path.
    auto ellipse = [this](const CRect& r) {
        CGraphicsPath path;
        path.addEllipse(r);
        cairo_new_path(cr);
        path.appendTo(cr);
    };
    if (style != kDrawStroked) {
        applyAntialias();
        setSourceColor(state.fillColor);
        ellipse(rect);
        cairo_fill(cr);
    }
    if (style != kDrawFilled) {
        prepareStroke();
        CRect inner(rect);
        inner.inset(state.lineWidth / 2, state.lineWidth / 2);
        ellipse(inner);
        cairo_stroke(cr);
    }
}

void CDrawContext::clearRect(const CRect& rect)
{
    // The saved state confines the clear operator to this fill; left in place, it would make later
    // drawing erase.
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_rectangle(cr, rect.left, rect.top, rect.getWidth(), rect.getHeight());
    cairo_fill(cr);
    cairo_restore(cr);
}

// Has to run before text is measured or drawn, because setFont changes only the state. The size is
// in user units and scales with the transform; one of 0 or below becomes 12.
void CDrawContext::selectFont()
{
    const CFontDesc& font = state.font;
    cairo_select_font_face(cr, font.getName().c_str(),
                           (font.getStyle() & kItalicFace) ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                           (font.getStyle() & kBoldFace) ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, font.getSize() > 0 ? font.getSize() : 12);
}

CCoord CDrawContext::getStringWidth(const std::string& text)
{
    std::string repaired;
    const std::string& drawable = drawableText(text, repaired);
    selectFont();
    cairo_text_extents_t extents;
    cairo_text_extents(cr, drawable.c_str(), &extents);
    // The advance, not the inked width, so trailing spaces count. drawString aligns by the same
    // measure.
    return extents.x_advance;
}

void CDrawContext::drawString(const std::string& text, const CRect& rect, CHoriTxtAlign align, bool antialias)
{
    if (text.empty() || rect.isEmpty())
        return;
    std::string repaired;
    const std::string& drawable = drawableText(text, repaired);
    selectFont();
    cairo_font_extents_t fontExtents;
    cairo_font_extents(cr, &fontExtents);
    cairo_text_extents_t textExtents;
    cairo_text_extents(cr, drawable.c_str(), &textExtents);

    // Text wider than the rectangle keeps its alignment and is cut by the clip: 120 units centred
    // in 100 start 10 units left of the edge and lose 10 on each side.
    double x = rect.left;
    if (align == kCenterText)
        x = rect.left + (rect.getWidth() - textExtents.x_advance) / 2;
    else if (align == kRightText)
        x = rect.right - textExtents.x_advance;
    // Uses the font's metrics, not the text's, so different strings share one baseline. With a
    // height of 20, an ascent of 10 and a descent of 4 the baseline is at 13, and the text spans 3
    // to 17.
    const double baseline = rect.top + rect.getHeight() / 2 + (fontExtents.ascent - fontExtents.descent) / 2;

    // This clip narrows the current one, and the restore removes it again.
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, rect.left, rect.top, rect.getWidth(), rect.getHeight());
    cairo_clip(cr);
    drawString(drawable, CPoint(std::round(x), std::round(baseline)), antialias);
    cairo_restore(cr);
}

void CDrawContext::drawString(const std::string& text, const CPoint& point, bool antialias)
{
    if (text.empty())
        return;
    std::string repaired;
    const std::string& drawable = drawableText(text, repaired);
    selectFont();
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, antialias ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
    cairo_set_font_options(cr, options);
    // cairo has copied the options by now, so they can be freed before the text is shown.
    cairo_font_options_destroy(options);
    setSourceColor(state.fontColor);
    cairo_move_to(cr, point.x, point.y);
    cairo_show_text(cr, drawable.c_str());
    // Showing text leaves a current point at its end, which must not become part of the next path.
    cairo_new_path(cr);
}

void CDrawContext::drawBitmap(CBitmap* bitmap, const CRect& destRect, const CPoint& offset, float alpha)
{
    // The negated comparisons also reject an offset that is not a number.
    if (!bitmap || !bitmap->getSurface() || destRect.isEmpty() || !(offset.x >= 0) || !(offset.y >= 0))
        return;
    // The copy is cut, not stretched: a 100 wide bitmap read from offset 80 into a 50 wide
    // rectangle gives 20.
    const double width = std::min(destRect.getWidth(), bitmap->getWidth() - offset.x);
    const double height = std::min(destRect.getHeight(), bitmap->getHeight() - offset.y);
    // cairo keeps the sub-surface it cannot use for a size or place that is no number.
    if (!(width > 0) || !(height > 0) || !std::isfinite(destRect.left) || !std::isfinite(destRect.top))
        return;
    // Device pixels per unit of user space: above 1 (a zoom) the double-resolution pixels, where
    // the bitmap has them, are drawn at half their size.
    double unitX = 1, unitY = 0;
    cairo_user_to_device_distance(cr, &unitX, &unitY);
    cairo_surface_t* source = bitmap->getSurfaceForScale(std::hypot(unitX, unitY));
    // Any surface other than the bitmap's basic one is taken to have two pixels per unit. Offsets
    // and sizes are multiplied by this density, and the scale below divides it out again.
    const double density = source == bitmap->getSurface() ? 1.0 : 2.0;
    // A sub-surface with padded edges keeps a scaled copy from bleeding in the neighbouring
    // frames of a multi-frame strip.
    cairo_surface_t* region = cairo_surface_create_for_rectangle(source, offset.x * density, offset.y * density,
                                                                 width * density, height * density);
    cairo_save(cr);
    cairo_translate(cr, destRect.left, destRect.top);
    cairo_scale(cr, 1.0 / density, 1.0 / density);
    cairo_set_source_surface(cr, region, 0, 0);
    // Borrowed from the context, so it is not destroyed here.
    cairo_pattern_t* pattern = cairo_get_source(cr);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_BILINEAR);
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, 0, width * density, height * density);
    // Painting fills the whole clip, and the padded edges extend without end, so this clip is what
    // bounds the bitmap.
    cairo_clip(cr);
    cairo_paint_with_alpha(cr, std::clamp(alpha, 0.f, 1.f) * state.globalAlpha);
    cairo_restore(cr);
    cairo_surface_destroy(region);
}

// The context keeps no pointer to the path; releasing it is up to the caller.
CGraphicsPath* CDrawContext::createGraphicsPath() { return new CGraphicsPath(); }

void CDrawContext::drawGraphicsPath(CGraphicsPath* path, PathDrawMode mode, const CGraphicsTransform* transformation)
{
    if (!path)
        return;
    // Stays in force during the stroke too, so a scale of 2 also doubles the line width.
    if (transformation)
        pushTransform(*transformation);
    cairo_new_path(cr);
    path->appendTo(cr);
    if (mode == kPathStroked) {
        prepareStroke();
        cairo_stroke(cr);
    } else {
        applyAntialias();
        setSourceColor(state.fillColor);
        cairo_set_fill_rule(cr, mode == kPathFilledEvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
        cairo_fill(cr);
        // The other fills do not set a rule and rely on the winding default.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    }
    if (transformation)
        popTransform();
}

void CDrawContext::fillLinearGradient(CGraphicsPath* path, const CGradient& gradient, const CPoint& startPoint,
                                      const CPoint& endPoint, bool evenOdd, const CGraphicsTransform* transformation)
{
    if (!path)
        return;
    if (transformation)
        pushTransform(*transformation);
    // The points are read under the pushed transformation, like the path. Beyond them cairo
    // continues the end colours.
    cairo_pattern_t* pattern = cairo_pattern_create_linear(startPoint.x, startPoint.y, endPoint.x, endPoint.y);
    // Stops come sorted by offset, and equal offsets keep their insertion order, so two stops at
    // 0.5 make a hard edge.
    for (const auto& [start, color] : gradient.getColorStops())
        cairo_pattern_add_color_stop_rgba(pattern, start, color.red / 255.0, color.green / 255.0, color.blue / 255.0,
                                          color.alpha / 255.0 * state.globalAlpha);
    cairo_new_path(cr);
    path->appendTo(cr);
    applyAntialias();
    cairo_set_source(cr, pattern);
    cairo_set_fill_rule(cr, evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    cairo_fill(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_pattern_destroy(pattern);
    if (transformation)
        popTransform();
}

// At a scale of 2 this is 0.5. Only the horizontal scale counts, and a scale of 0 yields 1 instead
// of a division by zero.
CCoord CDrawContext::getHairlineSize() const
{
    const double scale = std::fabs(currentTransform.scaleX);
    return scale > 0 ? 1.0 / scale : 1.0;
}

} // namespace VSTGUI
