// GUIPluginConnector; see GUIPluginConnector.h.
#include "GUIPluginConnector.h"

#include "PluginBase.h"

// Relays GUI calls to two optional targets, the core and the edit controller, and skips whichever
// is null. Registrations pass through add and remove, which work alike on the two maps of
// controllers, and every message to the core leaves through send. A controller outlives the view
// it holds: removing a view or closing the GUI only empties it, and registering the same name
// again fills it once more. Parameter reads ask the edit controller alone, never the core.
GUIPluginConnector::GUIPluginConnector(PluginBase* core, IEditControllerConnector* controller)
    : pluginCore(core), editController(controller)
{
}

GUIPluginConnector::~GUIPluginConnector()
{
    // The controllers die here without a message to the core, so pointers it kept from
    // registration messages must not be used afterwards.
    subControllers.clear();
    customViews.clear();
}

// The result is the core's own answer to the message, or false without a core, so false does not
// tell the two apart.
bool GUIPluginConnector::send(uint32_t message, void* data, const std::string& text)
{
    if (!pluginCore)
        return false;
    MessageInfo info(message);
    info.inData = data;
    info.inString = text;
    return pluginCore->processMessage(info);
}

bool GUIPluginConnector::add(ControllerMap& map, const std::string& name, ICustomView* view, uint32_t message)
{
    // Indexing the map creates an empty entry for a new name. A known name keeps its controller
    // object and only gets the new view, so a pointer the core already holds stays valid.
    std::unique_ptr<CustomViewController>& controller = map[name];
    if (controller)
        controller->setCustomView(view);
    else
        controller = std::make_unique<CustomViewController>(view);
    return send(message, controller.get(), name);
}

bool GUIPluginConnector::remove(ControllerMap& map, ICustomView* view, uint32_t message)
{
    // The first holder in name order; one view registered under two names keeps the second.
    for (auto& [name, controller] : map) {
        if (controller->getCustomView() == view) {
            // The view is detached before the core is told, and the entry stays in the map so that
            // the pointer sent remains usable.
            controller->setCustomView(nullptr);
            return send(message, controller.get());
        }
    }
    return false;
}

bool GUIPluginConnector::addCustomView(std::string name, ICustomView* view)
{
    return add(customViews, name, view, kCustomViewAdded);
}

bool GUIPluginConnector::removeCustomView(ICustomView* view) { return remove(customViews, view, kCustomViewRemoved); }

bool GUIPluginConnector::addSubController(std::string name, ICustomView* view)
{
    return add(subControllers, name, view, kSubControllerAdded);
}

bool GUIPluginConnector::removeSubController(ICustomView* view)
{
    return remove(subControllers, view, kSubControllerRemoved);
}

bool GUIPluginConnector::notifyGUIOpened() { return send(kGUIOpened); }

bool GUIPluginConnector::notifyGUIClosing()
{
    if (!pluginCore)
        return false;
    // Every controller must let go of its view before the message goes out, or the core could
    // still reach a view of the closing GUI while handling it.
    for (auto& entry : customViews)
        entry.second->setCustomView(nullptr);
    for (auto& entry : subControllers)
        entry.second->setCustomView(nullptr);
    return send(kGUIClosing);
}

bool GUIPluginConnector::notifyGUITimer() { return send(kGUITimer); }

void GUIPluginConnector::setParameterFromGUI(int32_t controlID, double actualValue, double normalizedValue)
{
    // The core gets the plain value first, then the controller gets the normalised one, and
    // performEdit tells the host last.
    if (pluginCore)
        pluginCore->guiParameterChanged(controlID, actualValue);
    if (editController) {
        const auto id = static_cast<uint32_t>(controlID);
        editController->setParameterNormalized(id, normalizedValue);
        editController->performEdit(id, normalizedValue);
    }
}

double GUIPluginConnector::getParameterNormalized(int32_t controlID)
{
    double value = 0.0;
    if (!editController || !editController->getParameterNormalized(static_cast<uint32_t>(controlID), value))
        return 0.0;
    return value;
}

double GUIPluginConnector::getParameterActual(int32_t controlID)
{
    double value = 0.0;
    // The local value is used only when the controller knows the ID; otherwise the answer is 0,
    // which can also be a real parameter value.
    if (!editController || !editController->getParameterPlain(static_cast<uint32_t>(controlID), value))
        return 0.0;
    return value;
}

void GUIPluginConnector::beginParameterEdit(int32_t controlID)
{
    if (editController)
        editController->beginEdit(static_cast<uint32_t>(controlID));
}

void GUIPluginConnector::endParameterEdit(int32_t controlID)
{
    if (editController)
        editController->endEdit(static_cast<uint32_t>(controlID));
}

CustomViewController* GUIPluginConnector::getCustomViewController(const std::string& name) const
{
    // Searching with find, not indexing, keeps a query for an unknown name from adding an empty
    // entry.
    const auto it = customViews.find(name);
    return it == customViews.end() ? nullptr : it->second.get();
}

CustomViewController* GUIPluginConnector::getSubController(const std::string& name) const
{
    const auto it = subControllers.find(name);
    return it == subControllers.end() ? nullptr : it->second.get();
}
