// Standard view classes of the UI description; see UIViewFactory.h.
#include "UIViewFactory.h"

#include "../controls/CAnimKnob.h"
#include "../controls/CKickButton.h"
#include "../controls/COptionMenu.h"
#include "../controls/CSlider.h"
#include "../controls/CTextButton.h"
#include "../controls/CTextEdit.h"
#include "../controls/CTextLabel.h"
#include "../controls/CVuMeter.h"
#include "../controls/CXYPad.h"
#include "../drawing/CGradient.h"
#include "../views/CViewContainer.h"
#include "IUIDescription.h"
#include "UIAttributes.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace VSTGUI {

namespace {

// Shared with the description, so the readers below clamp to the same limit the rest of the
// toolkit's readers are given.
constexpr double kMaxCoordinate = UIAttributes::kMaxCoordinate;

// A point with each coordinate bounded to low .. kMaxCoordinate.
CPoint bounded(const CPoint& p, double low)
{
    // With low 0, the point (-5, 40000) becomes (0, 32767); with low -32767 it becomes (-5,
    // 32767). low must not exceed kMaxCoordinate, since std::clamp needs an ordered range.
    return CPoint(std::clamp(p.x, low, kMaxCoordinate), std::clamp(p.y, low, kMaxCoordinate));
}

// The shorter side of a view: no radius, frame or line it draws can use more.
CCoord shorterSide(const CView* view) { return std::min(view->getWidth(), view->getHeight()); }

// Readers that apply an attribute only when it is present and well formed. Positions, offsets,
// lengths and counts reach the view bounded to what it can draw.
struct AttributeReader {
    // Held by reference, so the attributes must outlive the reader; the readers here are locals
    // that live for one call.
    const UIAttributes& attributes;
    // May be null. Colours and named resources are then not applied, while plain text, numbers and
    // points still are.
    const IUIDescription* description;

    template <class F>
    void text(const char* name, F apply) const
    {
        // An attribute that is present but empty still reaches apply; only an absent one is
        // skipped.
        if (const std::string* value = attributes.getAttributeValue(name))
            apply(*value);
    }
    // An attribute read by one of UIAttributes' typed readers.
    template <class V, class F>
    void typed(const char* name, bool (UIAttributes::*read)(const std::string&, V&) const, F apply) const
    {
        // A scratch value: when the read fails, apply is not called, so the view keeps what it had
        // instead of getting this zero.
        V value{};
        if ((attributes.*read)(name, value))
            apply(value);
    }
    template <class F>
    void number(const char* name, F apply) const
    {
        // V is named explicitly and so picks the matching reader; only the type of apply is left
        // to be deduced.
        typed<double>(name, &UIAttributes::getDoubleAttribute, apply);
    }
    template <class F>
    void integer(const char* name, F apply) const
    {
        typed<int32_t>(name, &UIAttributes::getIntegerAttribute, apply);
    }
    template <class F>
    void boolean(const char* name, F apply) const
    {
        typed<bool>(name, &UIAttributes::getBooleanAttribute, apply);
    }
    // A position or offset (each coordinate within +-kMaxCoordinate).
    template <class F>
    void point(const char* name, F apply) const
    {
        // Negative coordinates are kept here, because an origin or offset may lie to the left of
        // or above its reference point.
        typed<CPoint>(name, &UIAttributes::getPointAttribute,
                      [&](const CPoint& p) { apply(bounded(p, -kMaxCoordinate)); });
    }
    // A size: width and height within 0 .. kMaxCoordinate.
    template <class F>
    void extent(const char* name, F apply) const
    {
        // A negative width or height becomes 0, so "-10, 50" gives a size of 0 by 50.
        typed<CPoint>(name, &UIAttributes::getPointAttribute, [&](const CPoint& p) { apply(bounded(p, 0)); });
    }
    // A length (a radius, a line width) within 0 .. most.
    template <class F>
    void length(const char* name, double most, F apply) const
    {
        // The inner max keeps the upper bound from falling below the lower one, for which
        // std::clamp is undefined. With most at 10, a value of 15 gives 10 and -3 gives 0.
        number(name, [&](double v) { apply(std::clamp(v, 0.0, std::max(0.0, most))); });
    }
    template <class F>
    void color(const char* name, F apply) const
    {
        CColor value;
        // The attribute is looked up before the description is tested. attributeNames depends on
        // this order: it passes no description, yet the lookup must still be recorded.
        if (const std::string* text = attributes.getAttributeValue(name); text && description &&
                                                                           description->getColor(*text, value))
            apply(value);
    }
    // An attribute that names an entry of the description (a bitmap, font or gradient).
    template <class T, class F>
    void named(const char* name, T* (IUIDescription::*lookup)(const std::string&) const, F apply) const
    {
        // As in color, the lookup comes before the test of the description. A name the description
        // has no entry for leaves the view unchanged rather than setting a null resource.
        if (const std::string* text = attributes.getAttributeValue(name); text && description)
            if (T* found = (description->*lookup)(*text))
                apply(found);
    }
    template <class F>
    void bitmap(const char* name, F apply) const
    {
        named(name, &IUIDescription::getBitmap, apply);
    }
    template <class F>
    void font(const char* name, F apply) const
    {
        named(name, &IUIDescription::getFont, apply);
    }
    template <class F>
    void gradient(const char* name, F apply) const
    {
        named(name, &IUIDescription::getGradient, apply);
    }
    template <class F>
    void alignment(const char* name, F apply) const
    {
        // The words must match exactly; other text leaves the alignment the view already has.
        text(name, [&](const std::string& value) {
            if (value == "left")
                apply(kLeftText);
            else if (value == "center")
                apply(kCenterText);
            else if (value == "right")
                apply(kRightText);
        });
    }
};

// The rectangle a new view is constructed with. Some constructors derive more from it, such as the
// knob's frame height, so it is needed before applyView reads the same two attributes again.
CRect rectFromAttributes(const UIAttributes& attributes)
{
    // No description is needed, as only points are read.
    const AttributeReader r{attributes, nullptr};
    CPoint origin, size;
    r.point("origin", [&](const CPoint& p) { origin = p; });
    r.extent("size", [&](const CPoint& p) { size = p; });
    return CRect(origin, size);
}

// The first step for a standard class, since CView ends each chain of bases. Later steps rely on
// the size and the background bitmap set here.
void applyView(CView* view, const AttributeReader& r)
{
    // Starting from the present rectangle keeps whatever the attributes do not give. This matters
    // for a view that was not made by createView and has a size of its own.
    CRect rect = view->getViewSize();
    // The move comes first and the new width and height are then set on the moved rectangle, so
    // origin and size can be given independently.
    r.point("origin", [&](const CPoint& p) { rect.moveTo(p); });
    r.extent("size", [&](const CPoint& p) { rect.setWidth(p.x).setHeight(p.y); });
    view->setViewSize(rect);
    r.boolean("transparent", [&](bool v) { view->setTransparency(v); });
    r.boolean("mouse-enabled", [&](bool v) { view->setMouseEnabled(v); });
    r.boolean("visible", [&](bool v) { view->setVisible(v); });
    r.text("tooltip", [&](const std::string& v) { view->setTooltipText(v); });
    r.number("opacity", [&](double v) { view->setAlphaValue(static_cast<float>(v)); });
    // Must be set before the knob and kick button steps, which read the background's height to
    // work out their frames.
    r.bitmap("bitmap", [&](CBitmap* b) { view->setBackground(b); });
}

void applyContainer(CViewContainer* container, const AttributeReader& r)
{
    r.color("background-color", [&](const CColor& c) { container->setBackgroundColor(c); });
}

void applyControl(CControl* control, const AttributeReader& r)
{
    // The range is set before default-value and value, so that both are given to a control whose
    // limits are already the final ones.
    r.number("min-value", [&](double v) { control->setMin(static_cast<float>(v)); });
    r.number("max-value", [&](double v) { control->setMax(static_cast<float>(v)); });
    r.number("default-value", [&](double v) { control->setDefaultValue(static_cast<float>(v)); });
    r.number("value", [&](double v) { control->setValue(static_cast<float>(v)); });
    r.number("wheel-inc-value", [&](double v) { control->setWheelInc(static_cast<float>(v)); });
    r.point("background-offset", [&](const CPoint& p) { control->setBackOffset(p); });
}

// Frame height and count of a multi-frame bitmap: either one given derives the other. A frame is
// at least one pixel high and at most the bitmap's height, so there are at most as many frames
// as the bitmap has rows.
void applyFrames(const AttributeReader& r, CBitmap* bitmap, const std::function<void(CCoord)>& setHeight,
                 const std::function<void(int32_t)>& setCount)
{
    // Both start at 0 and stay so when the attribute is absent or malformed; the tests for above 0
    // then treat that like a zero or negative value, as not given.
    double height = 0;
    int32_t count = 0;
    const bool hasHeight = r.attributes.getDoubleAttribute("height-of-one-image", height) && height > 0;
    const bool hasCount = r.attributes.getIntegerAttribute("sub-pixmaps", count) && count > 0;
    const CCoord bitmapHeight = bitmap ? bitmap->getHeight() : 0;
    // Without a bitmap at least one pixel high there are no rows to count, and the general limit
    // stands in. Either way the result is at least 1, which keeps the clamp below valid.
    const CCoord mostRows = bitmapHeight >= 1 ? std::floor(bitmapHeight) : kMaxCoordinate;
    // For a bitmap 100 high, a frame height of 0.2 becomes 1 and 250 becomes 100.
    height = std::clamp(height, 1.0, mostRows);
    // A count of 500 on a bitmap 100 high becomes 100, so a height derived from it never falls
    // below one pixel. A count that is not above 0 is not used further.
    count = std::min(count, static_cast<int32_t>(mostRows));
    // A given height wins over one derived from the count. With only sub-pixmaps 8 and a bitmap
    // 400 high, the height becomes 400 / 8 = 50.
    if (hasHeight)
        setHeight(height);
    else if (hasCount && bitmapHeight > 0)
        setHeight(bitmapHeight / count);
    // When both are given, both are passed on and are not made to agree with the bitmap. With only
    // a height of 30 and a bitmap 400 high, 13.33 is cut to 13 whole frames; a partial last frame
    // is not counted. Without a bitmap nothing is derived.
    if (hasCount)
        setCount(count);
    else if (hasHeight && bitmapHeight > 0)
        setCount(std::max(1, static_cast<int32_t>(bitmapHeight / height)));
}

void applyAnimKnob(CAnimKnob* knob, const AttributeReader& r)
{
    // The background is the one applyView has set, or null; a frame height or count that can be
    // neither read nor derived keeps its value from construction.
    applyFrames(
        r, knob->getBackground(), [&](CCoord h) { knob->setHeightOfOneImage(h); },
        [&](int32_t n) { knob->setNumSubPixmaps(n); });
    r.boolean("inverse-bitmap", [&](bool v) { knob->setInverseBitmap(v); });
    r.number("zoom-factor", [&](double v) { knob->setZoomFactor(static_cast<float>(v)); });
}

// readOrientation is true only for a node whose class is written as CSlider. The two named slider
// classes, and views of unknown classes, keep the direction they were built with.
void applySlider(CSlider* slider, const AttributeReader& r, bool readOrientation)
{
    r.bitmap("handle-bitmap", [&](CBitmap* b) { slider->setHandle(b); });
    r.point("handle-offset", [&](const CPoint& p) { slider->setOffsetHandle(p); });
    // Sets the same property as background-offset. The slider step runs after the control step, so
    // this one wins when a node has both.
    r.point("bitmap-offset", [&](const CPoint& p) { slider->setBackOffset(p); });
    r.boolean("transparent-handle", [&](bool v) { slider->setDrawTransparentHandle(v); });
    r.number("zoom-factor", [&](double v) { slider->setZoomFactor(static_cast<float>(v)); });
    // The style from construction gives the direction until the attribute, if it is read at all,
    // overrides it.
    bool vertical = (slider->getStyle() & kVertical) != 0;
    if (readOrientation)
        r.text("orientation", [&](const std::string& v) { vertical = v == "vertical"; });
    // The direction and the starting end are written together as one new style, so an absent
    // attribute means not reversed, even if the slider was reversed before. A reversed vertical
    // slider, for example, gets kVertical | kTop.
    bool reverse = false;
    r.boolean("reverse-orientation", [&](bool v) { reverse = v; });
    if (vertical)
        slider->setStyle(kVertical | (reverse ? kTop : kBottom));
    else
        slider->setStyle(kHorizontal | (reverse ? kRight : kLeft));
}

void applyKickButton(CKickButton* button, const AttributeReader& r)
{
    // Works as for the knob: the background set by applyView supplies the height from which the
    // missing one of frame height and count is derived.
    applyFrames(
        r, button->getBackground(), [&](CCoord h) { button->setHeightOfOneImage(h); },
        [&](int32_t n) { button->setNumSubPixmaps(n); });
}

void applyTextButton(CTextButton* button, const AttributeReader& r)
{
    r.text("title", [&](const std::string& v) { button->setTitle(v); });
    r.font("font", [&](CFontDesc* f) { button->setFont(f); });
    r.color("text-color", [&](const CColor& c) { button->setTextColor(c); });
    r.color("text-color-highlighted", [&](const CColor& c) { button->setTextColorHighlighted(c); });
    r.gradient("gradient", [&](CGradient* g) { button->setGradient(g); });
    r.gradient("gradient-highlighted", [&](CGradient* g) { button->setGradientHighlighted(g); });
    r.color("frame-color", [&](const CColor& c) { button->setFrameColor(c); });
    r.color("frame-color-highlighted", [&](const CColor& c) { button->setFrameColorHighlighted(c); });
    // Half the shorter side is where frames from opposite edges meet: a 60 by 20 button allows at
    // most 10. The size must be final by now, which the earlier applyView step ensures.
    r.length("frame-width", shorterSide(button) / 2, [&](double v) { button->setFrameWidth(v); });
    r.length("round-radius", shorterSide(button) / 2, [&](double v) { button->setRoundRadius(v); });
    // True and false each select a style; only an absent or malformed value leaves the button's
    // own.
    r.boolean("kick-style", [&](bool v) { button->setStyle(v ? CTextButton::kKickStyle : CTextButton::kOnOffStyle); });
    r.bitmap("icon", [&](CBitmap* b) { button->setIcon(b); });
    r.bitmap("icon-highlighted", [&](CBitmap* b) { button->setIconHighlighted(b); });
    r.alignment("text-alignment", [&](CHoriTxtAlign a) { button->setTextAlignment(a); });
}

void applyParamDisplay(CParamDisplay* display, const AttributeReader& r)
{
    r.font("font", [&](CFontDesc* f) { display->setFont(f); });
    r.color("font-color", [&](const CColor& c) { display->setFontColor(c); });
    r.color("back-color", [&](const CColor& c) { display->setBackColor(c); });
    r.color("frame-color", [&](const CColor& c) { display->setFrameColor(c); });
    r.length("frame-width", shorterSide(display) / 2, [&](double v) { display->setFrameWidth(v); });
    // The radius of a round rect's corners; an XY pad's handle is a disc of this diameter.
    r.length("round-rect-radius", shorterSide(display), [&](double v) {
        // The radius and the style bit change together. A radius of 0 clears kRoundRectStyle,
        // while an absent attribute touches neither; the other style bits are kept in both cases.
        display->setRoundRectRadius(v);
        display->setStyle(v > 0 ? (display->getStyle() | kRoundRectStyle) : (display->getStyle() & ~kRoundRectStyle));
    });
    r.alignment("text-alignment", [&](CHoriTxtAlign a) { display->setHoriAlign(a); });
    r.point("text-inset", [&](const CPoint& p) { display->setTextInset(p); });
    // Changes just the kNoFrame bit, so a round rect style set above survives. The frame width is
    // stored regardless.
    r.boolean("style-no-frame", [&](bool v) {
        display->setStyle(v ? (display->getStyle() | kNoFrame) : (display->getStyle() & ~kNoFrame));
    });
}

void applyTextLabel(CTextLabel* label, const AttributeReader& r)
{
    // CTextEdit has CTextLabel as its base, so its initial text comes through here too.
    r.text("title", [&](const std::string& v) { label->setText(v); });
}

void applyTextEdit(CTextEdit* edit, const AttributeReader& r)
{
    r.boolean("immediate-text-change", [&](bool v) { edit->setImmediateTextChange(v); });
    r.color("selection-color", [&](const CColor& c) { edit->setSelectionColor(c); });
}

void applyVuMeter(CVuMeter* meter, const AttributeReader& r)
{
    r.bitmap("off-bitmap", [&](CBitmap* b) { meter->setOffBitmap(b); });
    // Any text other than "horizontal" gives a vertical meter. This must come before num-led,
    // whose limit is measured along the direction chosen here.
    r.text("orientation", [&](const std::string& v) { meter->setStyle(v == "horizontal" ? kHorizontal : kVertical); });
    // No more LEDs than the meter has pixels along its length.
    const CCoord length = (meter->getStyle() & kHorizontal) ? meter->getWidth() : meter->getHeight();
    // For a vertical meter 10 wide and 100 high, num-led 500 becomes 100. The length is raised to
    // at least 1, so a meter of size 0 still has a limit of one LED.
    r.integer("num-led", [&](int32_t v) { meter->setNbLed(std::min(v, static_cast<int32_t>(std::clamp(length, 1.0, kMaxCoordinate)))); });
    r.number("decrease-step-value", [&](double v) { meter->setDecreaseStepValue(static_cast<float>(v)); });
}

// The standard classes, each with its base class and what it adds.
struct ClassEntry {
    // The class name as a description writes it, and the key findClass searches by.
    const char* name;
    // Must name another entry of the table, or be null to end the chain. The chain is followed by
    // name until it ends, so a loop of bases would never finish.
    const char* base;
    // Null for a class that serves only as a base and cannot be built from a description. The new
    // view carries one reference, which passes to the caller.
    CView* (*create)(const CRect& rect, const UIAttributes& attributes);
    // Null when the class adds no attributes to those of its base. declaredClass is the name the
    // node gave, not the entry's own, which lets a base step tell which class was asked for.
    void (*apply)(CView* view, const AttributeReader& r, const std::string& declaredClass);
};

template <class T>
T* as(CView* view)
{
    // Null when the view is of another type. That can happen when the view does not match the
    // class name it is given with; the class's step is then skipped instead of treating the view
    // as something it is not.
    return dynamic_cast<T*>(view);
}

const std::vector<ClassEntry>& classTable()
{
    // Built on the first call and never changed afterwards, so pointers to its entries stay valid
    // for the rest of the run. The lambdas capture nothing, which is what lets them convert to
    // plain function pointers.
    static const std::vector<ClassEntry> table = {
        {"CView", nullptr, [](const CRect& rect, const UIAttributes&) -> CView* { return new CView(rect); },
         [](CView* v, const AttributeReader& r, const std::string&) { applyView(v, r); }},
        {"CViewContainer", "CView",
         [](const CRect& rect, const UIAttributes&) -> CView* { return new CViewContainer(rect); },
         [](CView* v, const AttributeReader& r, const std::string&) {
             if (auto* c = as<CViewContainer>(v))
                 applyContainer(c, r);
         }},
        {"CControl", "CView", nullptr,
         [](CView* v, const AttributeReader& r, const std::string&) {
             if (auto* c = as<CControl>(v))
                 applyControl(c, r);
         }},
        {"CAnimKnob", "CControl",
         [](const CRect& rect, const UIAttributes&) -> CView* {
             // Starts as a single frame as high as the view, with no listener and tag -1.
             // applyFrames and applyControlTag replace these once attributes supply them.
             return new CAnimKnob(rect, nullptr, -1, 1, rect.getHeight(), nullptr);
         },
         [](CView* v, const AttributeReader& r, const std::string&) {
             if (auto* k = as<CAnimKnob>(v))
                 applyAnimKnob(k, r);
         }},
        {"CSlider", "CControl",
         [](const CRect& rect, const UIAttributes& attributes) -> CView* {
             // The orientation is needed already here, because it decides which C++ class is
             // constructed; applySlider reads it again to set the style.
             const std::string* orientation = attributes.getAttributeValue("orientation");
             if (orientation && *orientation == "vertical")
                 return new CVerticalSlider(rect, nullptr, -1, 0, 1, nullptr, nullptr);
             // Horizontal is the default for a missing orientation and for any text but
             // "vertical", the same rule applySlider follows.
             return new CHorizontalSlider(rect, nullptr, -1, 0, 1, nullptr, nullptr);
         },
         [](CView* v, const AttributeReader& r, const std::string& declared) {
             // Compares the declared name, since this step also runs for CVerticalSlider and
             // CHorizontalSlider, where an orientation attribute must not turn the slider.
             if (auto* s = as<CSlider>(v))
                 applySlider(s, r, declared == "CSlider");
         }},
        {"CVerticalSlider", "CSlider",
         [](const CRect& rect, const UIAttributes&) -> CView* {
             // The orientation attribute is not consulted. The base step takes the direction from
             // the style this constructor sets.
             return new CVerticalSlider(rect, nullptr, -1, 0, 1, nullptr, nullptr);
         },
         nullptr},
        {"CHorizontalSlider", "CSlider",
         [](const CRect& rect, const UIAttributes&) -> CView* {
             return new CHorizontalSlider(rect, nullptr, -1, 0, 1, nullptr, nullptr);
         },
         nullptr},
        {"CKickButton", "CControl",
         [](const CRect& rect, const UIAttributes&) -> CView* { return new CKickButton(rect, nullptr, -1, nullptr); },
         [](CView* v, const AttributeReader& r, const std::string&) {
             if (auto* b = as<CKickButton>(v))
                 applyKickButton(b, r);
         }},
        {"CTextButton", "CControl",
         [](const CRect& rect, const UIAttributes&) -> CView* { return new CTextButton(rect); },
         [](CView* v, const AttributeReader& r, const std::string&) {
             if (auto* b = as<CTextButton>(v))
                 applyTextButton(b, r);
         }},
        {"CParamDisplay", "CControl",
         [](const CRect& rect, const UIAttributes&) -> CView* { return new CParamDisplay(rect); },
         [](CView* v, const AttributeReader& r, const std::string&) {
             if (auto* d = as<CParamDisplay>(v))
                 applyParamDisplay(d, r);
         }},
        {"CTextLabel", "CParamDisplay",
         [](const CRect& rect, const UIAttributes&) -> CView* { return new CTextLabel(rect); },
         [](CView* v, const AttributeReader& r, const std::string&) {
             if (auto* l = as<CTextLabel>(v))
                 applyTextLabel(l, r);
         }},
        {"CTextEdit", "CTextLabel",
         [](const CRect& rect, const UIAttributes&) -> CView* { return new CTextEdit(rect, nullptr, -1); },
         [](CView* v, const AttributeReader& r, const std::string&) {
             if (auto* e = as<CTextEdit>(v))
                 applyTextEdit(e, r);
         }},
        {"COptionMenu", "CParamDisplay",
         [](const CRect& rect, const UIAttributes&) -> CView* { return new COptionMenu(rect); },
         [](CView* v, const AttributeReader& r, const std::string&) {
             if (auto* m = as<COptionMenu>(v)) {
                 // The menu's own text, frame and back colours are read by the CParamDisplay step;
                 // these two are the additions for the popup.
                 r.color("popup-back-color", [&](const CColor& c) { m->setPopupBackColor(c); });
                 r.color("check-color", [&](const CColor& c) { m->setCheckColor(c); });
             }
         }},
        {"CVuMeter", "CControl",
         [](const CRect& rect, const UIAttributes&) -> CView* { return new CVuMeter(rect, nullptr, nullptr, 1); },
         [](CView* v, const AttributeReader& r, const std::string&) {
             if (auto* m = as<CVuMeter>(v))
                 applyVuMeter(m, r);
         }},
        {"CXYPad", "CParamDisplay", [](const CRect& rect, const UIAttributes&) -> CView* { return new CXYPad(rect); },
         nullptr},
    };
    return table;
}

const ClassEntry* findClass(const std::string& name)
{
    // Compares the text exactly, case included. A linear search is enough for so short a table.
    for (const auto& entry : classTable())
        if (name == entry.name)
            return &entry;
    return nullptr;
}

// The most derived standard class that view is an instance of (for views of unknown classes).
const char* standardClassOf(CView* view)
{
    // Order matters: a dynamic_cast to a base succeeds as well, so derived classes must stand
    // before their bases. With CParamDisplay first, a CTextEdit would be taken for it and lose its
    // title and selection colour. A new class belongs above its base here and needs an entry in
    // classTable too.
    static const std::vector<std::pair<const char*, bool (*)(CView*)>> probes = {
        {"CTextEdit", [](CView* v) { return as<CTextEdit>(v) != nullptr; }},
        {"CTextLabel", [](CView* v) { return as<CTextLabel>(v) != nullptr; }},
        {"COptionMenu", [](CView* v) { return as<COptionMenu>(v) != nullptr; }},
        {"CXYPad", [](CView* v) { return as<CXYPad>(v) != nullptr; }},
        {"CParamDisplay", [](CView* v) { return as<CParamDisplay>(v) != nullptr; }},
        {"CAnimKnob", [](CView* v) { return as<CAnimKnob>(v) != nullptr; }},
        {"CSlider", [](CView* v) { return as<CSlider>(v) != nullptr; }},
        {"CKickButton", [](CView* v) { return as<CKickButton>(v) != nullptr; }},
        {"CTextButton", [](CView* v) { return as<CTextButton>(v) != nullptr; }},
        {"CVuMeter", [](CView* v) { return as<CVuMeter>(v) != nullptr; }},
        {"CControl", [](CView* v) { return as<CControl>(v) != nullptr; }},
        {"CViewContainer", [](CView* v) { return as<CViewContainer>(v) != nullptr; }},
    };
    // The first match ends the search, which makes it the most derived one given the order above.
    for (const auto& [name, probe] : probes)
        if (probe(view))
            return name;
    // What is left has no attributes beyond those of a plain view. This name must stay in
    // classTable, as applyAttributes looks it up there.
    return "CView";
}

void applyControlTag(CView* view, const AttributeReader& r)
{
    auto* control = as<CControl>(view);
    // Read before the tests below, so that attributeNames sees the lookup although it passes no
    // description.
    const std::string* tagName = r.attributes.getAttributeValue("control-tag");
    if (!control || !tagName || !r.description)
        return;
    // May be null when no controller gives a listener. The tag may likewise be -1 for a name that
    // is not known.
    control->setListener(r.description->getControlListener(tagName->c_str()));
    control->setTag(r.description->getTagForName(tagName->c_str()));
}

} // namespace

bool UIViewFactory::isKnownClass(const std::string& className)
{
    // CControl is in the table but answers false, because it has no create function.
    const ClassEntry* entry = findClass(className);
    return entry && entry->create;
}

CView* UIViewFactory::createView(const std::string& className, const UIAttributes& attributes,
                                 const IUIDescription* /*description*/)
{
    // Makes the bare view only: of the attributes, the rectangle and a CSlider's orientation are
    // used. The caller applies the rest with applyAttributes and owns the one reference.
    const ClassEntry* entry = findClass(className);
    if (!entry || !entry->create)
        return nullptr;
    return entry->create(rectFromAttributes(attributes), attributes);
}

std::set<std::string> UIViewFactory::attributeNames(const std::string& className)
{
    // The names are gathered by building a throwaway view and applying an empty attribute set that
    // records what is asked for, so no separate list has to be kept. This works only while the
    // class steps look up their attributes unconditionally; a lookup made only when another
    // attribute is present would not be listed.
    std::set<std::string> names;
    const UIAttributes none;
    // Recording has to start before createView, since construction already looks up origin, size
    // and, for CSlider, orientation.
    none.recordLookups(&names);
    CView* view = createView(className, none, nullptr);
    if (view) {
        applyAttributes(view, className, none, nullptr);
        // Gives up the only reference, which deletes the throwaway view.
        view->forget();
    }
    none.recordLookups(nullptr);
    // A class that is unknown, or that serves only as a base, gives an empty set.
    if (!view)
        names.clear();
    return names;
}

void UIViewFactory::applyAttributes(CView* view, const std::string& className, const UIAttributes& attributes,
                                    const IUIDescription* description)
{
    if (!view)
        return;
    // The name may be unknown here, for a view that did not come from createView. The closest
    // standard class then supplies the steps, while className is still passed on as it was given.
    const ClassEntry* entry = findClass(className);
    if (!entry)
        entry = findClass(standardClassOf(view));
    // Collected from the class up to CView. For CTextEdit it holds CTextEdit, CTextLabel,
    // CParamDisplay, CControl and CView.
    std::vector<const ClassEntry*> chain;
    for (; entry; entry = entry->base ? findClass(entry->base) : nullptr)
        chain.push_back(entry);
    const AttributeReader reader{attributes, description};
    // Walked backwards, so that CView's step runs first. Derived steps need the size and bitmap it
    // sets, and where two steps set the same property, the derived one has the last word.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        if ((*it)->apply)
            (*it)->apply(view, reader, className);
    // Comes after all the class steps, so the listener named by the tag is not yet attached while
    // the range and value are being set and does not hear of those changes.
    applyControlTag(view, reader);
}

} // namespace VSTGUI
