// LoadedTemplate: one template of a UI description file built for the viewers (uidesc-render and
// uidesc-view): the parsed description, the view tree at the origin and its size in pixels at a
// zoom; and the zoom option both read. Main thread only.
#pragma once

#include "vstgui/vstgui.h"

#include <string>

namespace VSTGUI {

struct LoadedTemplate {
    SharedPointer<UIDescription> description;
    SharedPointer<CView> view;
    // The frame's size for the view at the zoom, in whole pixels.
    CCoord width{0};
    CCoord height{0};

    // False with a one-line reason (missing or broken file, no such template, a size that cannot
    // be drawn).
    bool load(const std::string& file, const std::string& templateName, double zoom, std::string& error);
};

// A zoom above 0 and at most 16.
bool parseZoom(const char* text, double& zoom);

} // namespace VSTGUI
