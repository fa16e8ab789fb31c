// uidesc-render: draws one template of a UI description file into a PNG at a given zoom, without
// a host or a window, so that designers can look at a layout and tests can use it as a fixture.
//   uidesc-render FILE TEMPLATE OUT.png [--zoom Z]
// Exit codes: 0 written, 1 the file, template or output failed, 2 wrong arguments.
// Bitmaps are found beside the UI description file. Runs on the main thread only.
#include "vstgui/vstgui.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace VSTGUI;

constexpr double kMaxZoom = 16.0;

int usage(const char* message)
{
    std::fprintf(stderr, "uidesc-render: %s\nusage: uidesc-render FILE TEMPLATE OUT.png [--zoom Z]\n", message);
    return 2;
}

bool parseZoom(const char* text, double& zoom)
{
    char* end = nullptr;
    zoom = std::strtod(text, &end);
    return end != text && *end == '\0' && std::isfinite(zoom) && zoom > 0 && zoom <= kMaxZoom;
}

std::string joined(const std::vector<std::string>& names)
{
    std::string out;
    for (const auto& name : names)
        out += (out.empty() ? "" : ", ") + name;
    return out.empty() ? "none" : out;
}

int render(const std::string& file, const std::string& templateName, const std::string& output, double zoom)
{
    auto description = makeOwned<UIDescription>(CResourceDescription(file));
    if (!description->parse()) {
        std::fprintf(stderr, "uidesc-render: %s: %s\n", file.c_str(), description->getParseError().c_str());
        return 1;
    }
    auto view = SharedPointer<CView>::adopt(description->createView(templateName, nullptr));
    if (!view) {
        std::fprintf(stderr, "uidesc-render: %s has no template \"%s\" that can be built (templates: %s)\n",
                     file.c_str(), templateName.c_str(), joined(description->getTemplateNames()).c_str());
        return 1;
    }
    const CCoord width = std::ceil(view->getWidth() * zoom);
    const CCoord height = std::ceil(view->getHeight() * zoom);
    if (!(width >= 1 && height >= 1 && width <= 16384 && height <= 16384)) {
        std::fprintf(stderr, "uidesc-render: template \"%s\" is %g x %g, which cannot be drawn\n",
                     templateName.c_str(), view->getWidth(), view->getHeight());
        return 1;
    }
    auto frame = SharedPointer<CFrame>::adopt(new CFrame(CRect(0, 0, width, height), nullptr));
    frame->open(nullptr);
    frame->setTransform(CGraphicsTransform().scale(zoom, zoom));
    view->setViewSize(CRect(0, 0, view->getWidth(), view->getHeight()));
    view->remember();
    frame->addView(view);
    OffscreenPlatformFrame* screen = OffscreenPlatformFrame::of(frame);
    screen->renderAll();
    if (!screen->writePNG(output)) {
        std::fprintf(stderr, "uidesc-render: cannot write %s\n", output.c_str());
        return 1;
    }
    std::printf("wrote %s (%d x %d)\n", output.c_str(), screen->getWidth(), screen->getHeight());
    frame->close();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> positional;
    double zoom = 1.0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--zoom") == 0) {
            if (++i >= argc || !parseZoom(argv[i], zoom))
                return usage("--zoom needs a number above 0 and at most 16");
        } else if (std::strncmp(argv[i], "--zoom=", 7) == 0) {
            if (!parseZoom(argv[i] + 7, zoom))
                return usage("--zoom needs a number above 0 and at most 16");
        } else if (argv[i][0] == '-' && argv[i][1] != '\0') {
            return usage((std::string("unknown option ") + argv[i]).c_str());
        } else {
            positional.emplace_back(argv[i]);
        }
    }
    if (positional.size() != 3)
        return usage("needs a file, a template name and an output file");
    VSTGUI::init(nullptr);
    const int result = render(positional[0], positional[1], positional[2], zoom);
    VSTGUI::exit();
    return result;
}
