// Fuzzes the UI description loader: the input is a description file. It is parsed, every
// template (the first eight) is built into views and drawn into an offscreen frame, clicked and
// dragged across and drawn again. The file lies in a folder of its own beside copies of the
// toolkit's test bitmaps, so that descriptions can name real images. Nothing may crash, leak or
// keep drawing busy, whatever the file says.
#include "vstgui/vstgui.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

using namespace VSTGUI;

namespace {

constexpr size_t kMaxTemplates = 8;
constexpr CCoord kMaxFrameSide = 160;  // pixels: enough to show every kind of view, quick to draw

std::string descriptionPath;

// The largest frame of the fuzzer's size that shows the view's top left.
CRect frameFor(const CView* view)
{
    return CRect(0, 0, std::clamp(view->getWidth(), 1.0, kMaxFrameSide),
                 std::clamp(view->getHeight(), 1.0, kMaxFrameSide));
}

void drawAndTouch(CView* view)
{
    view->setViewSize(CRect(0, 0, view->getWidth(), view->getHeight()));
    auto frame = SharedPointer<CFrame>::adopt(new CFrame(frameFor(view), nullptr));
    if (!frame->open(nullptr))
        return;
    frame->setTransform(CGraphicsTransform().scale(1.5, 1.5));
    view->remember();
    frame->addView(view);
    OffscreenPlatformFrame* screen = OffscreenPlatformFrame::of(frame);
    screen->renderAll();
    const double w = screen->getWidth(), h = screen->getHeight();
    screen->mouseDown(CPoint(w / 2, h / 2));
    screen->mouseMoved(CPoint(w / 4, h * 3 / 4));
    screen->mouseMoved(CPoint(w - 1, 0));
    screen->mouseUp(CPoint(w - 1, 0));
    screen->render();
    frame->close();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    namespace fs = std::filesystem;
    char folderTemplate[] = "/tmp/velmora-uidesc-fuzz-XXXXXX";
    if (!mkdtemp(folderTemplate)) {
        std::perror("uidesc fuzzer: no scratch folder");
        std::exit(1);
    }
    const fs::path folder = folderTemplate;
    for (const auto& entry : fs::directory_iterator(VELMORA_TOOLKIT_FIXTURES))
        if (entry.path().extension() == ".png")
            fs::copy_file(entry.path(), folder / entry.path().filename());
    descriptionPath = (folder / "fuzz.uidesc").string();
    VSTGUI::init(nullptr);
    // At the end the toolkit lets go of what it keeps for the process (fonts among it).
    std::atexit([] {
        VSTGUI::exit();
        std::filesystem::remove_all(std::filesystem::path(descriptionPath).parent_path());
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    {
        std::ofstream file(descriptionPath, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    auto description = makeOwned<UIDescription>(CResourceDescription(descriptionPath));
    if (!description->parse())
        return 0;
    std::vector<std::string> names = description->getTemplateNames();
    names.resize(std::min(names.size(), kMaxTemplates));
    for (const std::string& name : names)
        if (auto view = SharedPointer<CView>::adopt(description->createView(name, nullptr)))
            drawAndTouch(view);
    return 0;
}
