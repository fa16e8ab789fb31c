// Fuzzes the view factory of the GUI controller: the input is a UI description file (seeded with
// the custom views' fixture), opened as the editor opens it, offscreen, on parameters like the
// plug-in's (X, Y, NFC, "Scale GUI") and a meter, with a GUI connector that has no core and no
// controller. The editor is drawn at 150 %, the meters take a timer tick, its middle is clicked
// and dragged across, and it is closed. The file lies in a folder of its own beside the
// fixture's bitmaps. Nothing may crash, leak or read outside a bitmap, whatever the file says.
#include "GUIPluginConnector.h"
#include "PluginGUI.h"
#include "ReservedIDs.h"

#include "vstgui/vstgui.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

using namespace VSTGUI;

namespace {

std::string descriptionPath;

PluginGUI::ParameterList parameters()
{
    PluginGUI::ParameterList list;
    list.push_back(std::make_unique<PluginParameter>(2, "X", "m", ctDouble, -4.0, 4.0, 4.0));
    list.push_back(std::make_unique<PluginParameter>(3, "Y", "m", ctDouble, 4.0, -4.0, 0.0));
    list.push_back(std::make_unique<PluginParameter>(6, "NFC", "m", ctDouble, 0.0, 4.0, 0.0));
    list.push_back(std::make_unique<PluginParameter>(9, "Level", 10.0, 500.0, 2, meterCalLog));
    list.push_back(std::make_unique<PluginParameter>(kScaleGUITag, "Scale GUI", "tiny,small,medium,normal,large,giant",
                                                     std::string("normal")));
    return list;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    namespace fs = std::filesystem;
    char folderTemplate[] = "/tmp/velmora-customviews-fuzz-XXXXXX";
    if (!mkdtemp(folderTemplate)) {
        std::perror("custom views fuzzer: no scratch folder");
        std::exit(1);
    }
    const fs::path folder = folderTemplate;
    for (const auto& entry : fs::directory_iterator(VELMORA_CUSTOM_VIEWS_FIXTURES))
        if (entry.path().extension() == ".png")
            fs::copy_file(entry.path(), folder / entry.path().filename());
    descriptionPath = (folder / "PluginGUI.uidesc").string();
    VSTGUI::init(nullptr);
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
    const PluginGUI::ParameterList list = parameters();
    GUIPluginConnector connector(nullptr, nullptr);
    auto gui = SharedPointer<PluginGUI>::adopt(new PluginGUI(descriptionPath.c_str()));
    // The editor's size comes from the file; a frame larger than this would only take longer.
    if (gui->open("Editor", nullptr, &list, kDefaultNative, &connector) && gui->getGUIWidth() <= 800 &&
        gui->getGUIHeight() <= 800) {
        gui->scaleGUISize(5);
        gui->idle();
        if (OffscreenPlatformFrame* screen = OffscreenPlatformFrame::of(gui->getFrame())) {
            screen->renderAll();
            const double w = screen->getWidth(), h = screen->getHeight();
            screen->mouseDown(CPoint(w / 2, h / 2));
            screen->mouseMoved(CPoint(w / 4, h * 3 / 4));
            screen->mouseMoved(CPoint(w - 1, 0));
            screen->mouseUp(CPoint(w - 1, 0));
            screen->render();
        }
    }
    gui->close();
    return 0;
}
