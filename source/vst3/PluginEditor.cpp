// PluginEditor; see PluginEditor.h.
#include "PluginEditor.h"

#include "VST3Plugin.h"

#include "vstgui/platform/CurrentRunLoop.h"
#include "vstgui/views/CFrame.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace Steinberg {
namespace Vst {
namespace Korvo {

namespace {
// A length the editor computed, as the host's whole pixels: the nearest one.
int32 pixelsOf(double length) { return static_cast<int32>(std::lround(length)); }
} // namespace

// Only stores the pointers it is given. The window, the loop wrapper and the forwarders come into
// being in attached(), so a view that is made and never attached has nothing to undo.
PluginEditor::PluginEditor(const char* descriptionPath, PluginBase* core, ::GUIPluginConnector* gui,
                           PluginHostConnector* host, VST3Plugin* controller)
    : CPluginView(nullptr), PluginGUI(descriptionPath), pluginCore(core), guiConnector(gui), hostConnector(host),
      editController(controller)
{
}

PluginEditor::~PluginEditor()
{
    // A host that releases the view without removing it first: leave nothing registered.
    if (runLoop)
        removed();
}

tresult PLUGIN_API PluginEditor::isPlatformTypeSupported(FIDString type)
{
    return type && std::strcmp(type, kPlatformTypeX11EmbedWindowID) == 0 ? kResultTrue : kInvalidArgument;
}

tresult PLUGIN_API PluginEditor::setFrame(IPlugFrame* frame)
{
    // Stored without taking a reference. attached() asks this frame for the host's run loop, so
    // the host has to set it before it attaches the view; with a null frame attached() refuses.
    plugFrame = frame;
    return kResultTrue;
}

// Opens the GUI in the host's window. A non-null runLoop marks the view as attached: it is set
// before the open, cleared again if the open fails, and is what the destructor and a second attach
// test.
tresult PLUGIN_API PluginEditor::attached(void* parent, FIDString type)
{
    if (isPlatformTypeSupported(type) != kResultTrue || !pluginCore)
        return kResultFalse;
    if (runLoop)
        removed(); // attached twice without removal: start afresh
    Linux::IRunLoop* hostLoop = nullptr;
    if (!plugFrame || plugFrame->queryInterface(Linux::IRunLoop::iid, reinterpret_cast<void**>(&hostLoop)) != kResultOk ||
        !hostLoop)
        return kResultFalse;
    runLoop = new HostRunLoop(hostLoop);
    // queryInterface handed over a counted reference, which is given back here once the wrapper
    // has been built.
    hostLoop->release();

    // The frame, its window and the timer keep the loop that is current when they open.
    VSTGUI::setCurrentRunLoop(runLoop);
    const auto copies = pluginCore->makePluginParameterVectorCopy(true);
    const bool opened = open("Editor", parent, &copies, VSTGUI::kX11EmbedWindowID, guiConnector);
    // Cleared whether or not the open succeeded, so that a window opened later elsewhere does not
    // pick up this host's loop.
    VSTGUI::setCurrentRunLoop(nullptr);
    if (!opened) {
        // Nothing would be drawn: the host is told, keeps its own editor, and the user reads why.
        std::fprintf(stderr, "Velmora: the editor cannot be opened: %s\n", getOpenError().c_str());
        // With runLoop null again, the destructor does not run removed() for a window that never
        // opened, and the host may try to attach once more.
        runLoop->detach();
        runLoop->forget();
        runLoop = nullptr;
        return kResultFalse;
    }
    systemWindow = parent;
    // Made only after the open, because the forwarders point at the receivers of controls that the
    // open creates.
    makeForwarders();
    setWindowFrame(this);
    float width = 0, height = 0;
    PluginGUI::getSize(width, height);
    rect = ViewRect(0, 0, pixelsOf(width), pixelsOf(height));
    if (plugFrame) {
        // The host gets a copy, so whatever it writes there leaves rect alone. rect is set first
        // because a host may answer by calling onSize before resizeView returns.
        ViewRect request = rect;
        plugFrame->resizeView(this, &request);
    }
    return kResultTrue;
}

tresult PLUGIN_API PluginEditor::removed()
{
    // The order matters: forwarders go first, while the controls they point at still exist, and
    // the loop wrapper goes last, because the frame, its window and its timer use it until
    // close().
    removeForwarders();
    setWindowFrame(nullptr);
    close();
    if (runLoop) {
        runLoop->detach();
        runLoop->forget();
        runLoop = nullptr;
    }
    systemWindow = nullptr;
    return kResultTrue;
}

void PluginEditor::makeForwarders()
{
    if (!editController)
        return;
    const int32 count = editController->getParameterCount();
    for (int32 index = 0; index < count; ++index) {
        ParameterInfo info{};
        if (editController->getParameterInfo(index, info) != kResultOk)
            continue;
        const auto id = static_cast<int32>(info.id);
        VSTGUI::ControlUpdateReceiver* receiver = getControlUpdateReceiver(id);
        Parameter* parameter = editController->getParameterObject(info.id);
        // Parameters without a control get no forwarder. A repeated ID is skipped too, since a
        // second entry would replace the first handler in the map while that one was still
        // registered with its parameter.
        if (!receiver || !parameter || updateHandlers.count(id))
            continue;
        // The reference that comes with new belongs to the map and is dropped in
        // removeForwarders().
        auto* handler = new UpdateHandler(receiver, editController);
        updateHandlers[id] = handler;
        // Keeps the parameter alive for as long as the handler is its dependent;
        // removeForwarders() releases it after the handler is taken off.
        parameter->addRef();
        parameter->addDependent(handler);
    }
}

void PluginEditor::removeForwarders()
{
    for (auto& [id, handler] : updateHandlers) {
        if (Parameter* parameter = editController ? editController->getParameterObject(static_cast<ParamID>(id)) : nullptr) {
            parameter->removeDependent(handler);
            parameter->release();
        }
        // Should anything else still hold the handler, it no longer leads to a control that
        // close() is about to end.
        handler->receiver = nullptr;
        handler->release();
    }
    updateHandlers.clear();
}

tresult PLUGIN_API PluginEditor::getSize(ViewRect* size)
{
    if (!size)
        return kInvalidArgument;
    *size = rect;
    return kResultTrue;
}

tresult PLUGIN_API PluginEditor::onSize(ViewRect* newSize)
{
    if (!newSize)
        return kResultTrue;
    // With no open frame the size is ignored and rect keeps its value. Otherwise the frame takes
    // only the extent: a host rectangle of 10, 20, 810, 620 makes it 800 by 600, while rect keeps
    // the offsets as well.
    if (VSTGUI::CFrame* frame = getFrame()) {
        frame->setSize(newSize->right - newSize->left, newSize->bottom - newSize->top);
        rect = *newSize;
    }
    return kResultTrue;
}

tresult PLUGIN_API PluginEditor::checkSizeConstraint(ViewRect* proposed)
{
    if (proposed) {
        proposed->right = rect.right;
        proposed->bottom = rect.bottom;
    }
    return kResultFalse;
}

bool PluginEditor::setWindowSize(double /*left*/, double /*top*/, double right, double bottom)
{
    // The view's origin is always 0, 0, so right and bottom serve as width and height. They are
    // rounded to the nearest pixel, halves upward: 799.5 becomes 800.
    rect = ViewRect(0, 0, pixelsOf(right), pixelsOf(bottom));
    if (plugFrame) {
        ViewRect request = rect;
        plugFrame->resizeView(this, &request);
    }
    return true;
}

bool PluginEditor::getWindowSize(double& left, double& top, double& right, double& bottom)
{
    // Reports the extent from a zero origin even if the host placed the view at an offset, which
    // matches what setWindowSize() expects back.
    left = 0;
    top = 0;
    right = rect.getWidth();
    bottom = rect.getHeight();
    return true;
}

}  // namespace Korvo
}  // namespace Vst
}  // namespace Steinberg
