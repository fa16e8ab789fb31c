// PluginEditor: Velmora's VST3 editor view (IPlugView) on Linux. The edit controller makes one
// for the view "editor" with the path of the bundle's UI description. When the host attaches it
// to an X11 window ("X11EmbedWindowID") it opens the GUI controller (PluginGUI, a base of this
// class) in that window, on the host's run loop, with copies of the core's parameters; it makes
// one forwarder (VST3UpdateHandler) per bound parameter, registered as a dependent of the
// controller's parameter object, so that every change of a parameter in the controller reaches
// the controls; and it asks the host for the size of the editor, also when "Scale GUI" changes
// (IGUIWindowFrame). A host without a run loop gets no editor (attached answers kResultFalse and
// keeps its own generic editor): nothing would serve the window's events and timers. An editor
// that cannot be opened (no UI description, no window on the display) answers kResultFalse too,
// and says why on the standard error stream.
//
// Owns its forwarders and the wrapper of the host's run loop (while attached); the core, the
// connectors, the controller and the host's frame are not owned. Released by the host after
// removal. Host UI thread only.
#pragma once

#include "HostRunLoop.h"
#include "PluginGUI.h"
#include "VST3UpdateHandler.h"

#include "public.sdk/source/common/pluginview.h"

#include <map>

class GUIPluginConnector;
class PluginBase;

namespace Steinberg {
namespace Vst {
namespace Korvo {

class PluginHostConnector;
class VST3Plugin;

class PluginEditor : public CPluginView, public VSTGUI::PluginGUI, public IGUIWindowFrame {
public:
    PluginEditor(const char* descriptionPath, PluginBase* pluginCore, ::GUIPluginConnector* guiConnector,
                 PluginHostConnector* hostConnector, VST3Plugin* editController);
    ~PluginEditor() override;
    PluginEditor(const PluginEditor&) = delete;
    PluginEditor& operator=(const PluginEditor&) = delete;

    // --- IPlugView ---
    // kResultTrue for "X11EmbedWindowID", kInvalidArgument for every other type.
    tresult PLUGIN_API isPlatformTypeSupported(FIDString type) SMTG_OVERRIDE;
    tresult PLUGIN_API attached(void* parent, FIDString type) SMTG_OVERRIDE;
    tresult PLUGIN_API removed() SMTG_OVERRIDE;
    tresult PLUGIN_API getSize(ViewRect* size) SMTG_OVERRIDE;
    // A size from the host resizes the frame; the scale stays.
    tresult PLUGIN_API onSize(ViewRect* newSize) SMTG_OVERRIDE;
    tresult PLUGIN_API setFrame(IPlugFrame* frame) SMTG_OVERRIDE;
    // Keeps the view's size (only the plug-in resizes it): the proposed right and bottom become
    // the view's, and the answer is kResultFalse.
    tresult PLUGIN_API checkSizeConstraint(ViewRect* rect) SMTG_OVERRIDE;

    // --- IGUIWindowFrame ---
    bool setWindowSize(double left, double top, double right, double bottom) override;
    bool getWindowSize(double& left, double& top, double& right, double& bottom) override;
    void enableDesigner(bool) override {}

    // Forwarders made at attach, for tests.
    std::size_t forwarderCount() const { return updateHandlers.size(); }
    // Kept for the editor's own use; the view itself does not call the host through it.
    PluginHostConnector* getHostConnector() const { return hostConnector; }

private:
    using UpdateHandler = VST3UpdateHandler<VSTGUI::ControlUpdateReceiver>;

    void makeForwarders();
    void removeForwarders();

    std::map<int32, UpdateHandler*> updateHandlers;
    PluginBase* pluginCore;
    ::GUIPluginConnector* guiConnector;
    PluginHostConnector* hostConnector;
    VST3Plugin* editController;
    // The host's run loop, wrapped, from attach to removal.
    HostRunLoop* runLoop = nullptr;
};

}  // namespace Korvo
}  // namespace Vst
}  // namespace Steinberg
