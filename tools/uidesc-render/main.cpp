// uidesc-render: draws one template of a UI description file into a PNG at a given zoom, without
// a host or a window, so that designers can look at a layout and tests can use it as a fixture.
//   uidesc-render FILE TEMPLATE OUT.png [--zoom Z]
// Exit codes: 0 written, 1 the file, template or output failed, 2 wrong arguments.
// Bitmaps are found beside the UI description file. Runs on the main thread only.
#include "LoadedTemplate.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace VSTGUI;

int usage(const char* message)
{
    std::fprintf(stderr, "uidesc-render: %s\nusage: uidesc-render FILE TEMPLATE OUT.png [--zoom Z]\n", message);
    return 2;
}

int render(const std::string& file, const std::string& templateName, const std::string& output, double zoom)
{
    LoadedTemplate loaded;
    std::string error;
    if (!loaded.load(file, templateName, zoom, error)) {
        std::fprintf(stderr, "uidesc-render: %s\n", error.c_str());
        return 1;
    }
    auto frame = SharedPointer<CFrame>::adopt(new CFrame(CRect(0, 0, loaded.width, loaded.height), nullptr));
    frame->open(nullptr);
    frame->setTransform(CGraphicsTransform().scale(zoom, zoom));
    loaded.view->remember();
    frame->addView(loaded.view);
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
