// Fuzzes the view factory of the GUI controller: the input is a UI description file (seeded with
// the custom views' fixture), opened as the editor opens it, offscreen, on parameters like the
// plug-in's (X, Y, NFC, "Scale GUI") and a meter, with a GUI connector that has no core and no
// controller. The editor is drawn at 150 %, the meters take a timer tick, its middle is clicked
// and dragged across, and it is closed. The file lies in a folder of its own beside the
// fixture's bitmaps. Nothing may crash, leak or read outside a bitmap, whatever the file says.
#include "GUIPluginConnector.h"
#include "PluginGUI.h"
#include "ReservedIDs.h"
#include "VelmoraParameters.h"

#include "DescriptionScratch.h"
#include "vstgui/vstgui.h"

#include <cstddef>
#include <cstdint>
#include <string>

using namespace VSTGUI;

namespace {


PluginGUI::ParameterList parameters()
{
    PluginGUI::ParameterList list;
    for (const VelmoraParameters::ContinuousParameter& p :
         {VelmoraParameters::kX, VelmoraParameters::kY, VelmoraParameters::kNFC})
        list.push_back(std::make_unique<PluginParameter>(p.id, p.name, p.units, ctDouble, p.minimum, p.maximum,
                                                         p.defaultValue));
    list.push_back(std::make_unique<PluginParameter>(9, "Level", 10.0, 500.0, 2, meterCalLog));
    list.push_back(std::make_unique<PluginParameter>(VelmoraParameters::kScaleGUIID, kScaleGUIName, scaleGUISizeNames(),
                                                     kScaleGUISizes[VelmoraParameters::kScaleGUIDefaultIndex].name));
    return list;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    VelmoraFuzz::DescriptionScratch::open("customviews", VELMORA_CUSTOM_VIEWS_FIXTURES, "PluginGUI.uidesc");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    VelmoraFuzz::DescriptionScratch::write(data, size);
    const PluginGUI::ParameterList list = parameters();
    GUIPluginConnector connector(nullptr, nullptr);
    auto gui = SharedPointer<PluginGUI>::adopt(new PluginGUI(VelmoraFuzz::DescriptionScratch::path().c_str()));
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
