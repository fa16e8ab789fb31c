// Loading a template for the viewers; see LoadedTemplate.h.
#include "LoadedTemplate.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace VSTGUI {

namespace {
// Builds one template's view from a description file and checks that it can be drawn at the wanted
// zoom. A failing step of load fills error and answers false, while members set by earlier steps
// keep their new values.
constexpr double kMaxZoom = 16.0;
constexpr CCoord kMaxPixels = 16384;

std::string joined(const std::vector<std::string>& names)
{
    std::string out;
    for (const auto& name : names)
        out += (out.empty() ? "" : ", ") + name;
    return out.empty() ? "none" : out;
}
} // namespace

bool parseZoom(const char* text, double& zoom)
{
    char* end = nullptr;
    zoom = std::strtod(text, &end);
    // The whole text must be a number, so "1.5x" and an empty string fail, and isfinite turns away
    // "inf" and "nan". zoom is overwritten even on failure.
    return end != text && *end == '\0' && std::isfinite(zoom) && zoom > 0 && zoom <= kMaxZoom;
}

bool LoadedTemplate::load(const std::string& file, const std::string& templateName, double zoom, std::string& error)
{
    description = makeOwned<UIDescription>(CResourceDescription(file));
    if (!description->parse()) {
        error = file + ": " + description->getParseError();
        return false;
    }
    view = SharedPointer<CView>::adopt(description->createView(templateName, nullptr));
    if (!view) {
        error = file + " has no template \"" + templateName + "\" that can be built (templates: " +
                joined(description->getTemplateNames()) + ")";
        return false;
    }
    // Rounded up so that a part pixel still fits: 101 at zoom 1.5 is 151.5, giving 152. The
    // negated test below also refuses NaN.
    width = std::ceil(view->getWidth() * zoom);
    height = std::ceil(view->getHeight() * zoom);
    if (!(width >= 1 && height >= 1 && width <= kMaxPixels && height <= kMaxPixels)) {
        char size[64];
        std::snprintf(size, sizeof size, "%g x %g", view->getWidth(), view->getHeight());
        error = "template \"" + templateName + "\" is " + size + ", which cannot be drawn";
        return false;
    }
    // Moves the view to the origin at its unzoomed size; the zoom goes into width and height
    // alone.
    view->setViewSize(CRect(0, 0, view->getWidth(), view->getHeight()));
    return true;
}

} // namespace VSTGUI
