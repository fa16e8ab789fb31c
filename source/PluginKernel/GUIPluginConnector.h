// GUIPluginConnector: the GUI's one way to the plug-in (IGUIPluginConnector). Control changes go
// to the core and to the edit controller, which tells the host; parameter values are read from
// the edit controller; GUI life-cycle events and custom-view registrations reach the core as
// messages (MessageInfo with a GUIMessageCode) through its processMessage.
//
// Made by the host adapter when it is initialised, with the core and the edit controller (either
// may be null), kept for the adapter's whole life and handed to the GUI at every opening. It owns
// one CustomViewController per name registered, which stays until the connector is destroyed, so
// the core may keep one across openings of the editor. Neither the core nor the controller is
// owned. UI thread (the controllers' forwarding operations excepted, see CustomViewController.h).
#pragma once

#include "CustomViewController.h"
#include "GUIInterfaces.h"

#include <map>
#include <memory>
#include <string>

class PluginBase;

class GUIPluginConnector : public IGUIPluginConnector {
public:
    GUIPluginConnector(PluginBase* pluginCore, IEditControllerConnector* editController);
    ~GUIPluginConnector() override;
    GUIPluginConnector(const GUIPluginConnector&) = delete;
    GUIPluginConnector& operator=(const GUIPluginConnector&) = delete;

    bool addCustomView(std::string name, ICustomView* view) override;
    bool removeCustomView(ICustomView* view) override;
    bool notifyGUIOpened() override;
    // Detaches every view from its controller, then tells the core.
    bool notifyGUIClosing() override;
    bool notifyGUITimer() override;
    bool addSubController(std::string name, ICustomView* view) override;
    bool removeSubController(ICustomView* view) override;
    bool filterControlChange(int32_t, float) override { return false; }
    void setParameterFromGUI(int32_t controlID, double actualValue, double normalizedValue) override;
    // 0 for an ID the edit controller does not have (or without one).
    double getParameterNormalized(int32_t controlID) override;
    double getParameterActual(int32_t controlID) override;
    void beginParameterEdit(int32_t controlID) override;
    void endParameterEdit(int32_t controlID) override;

    // The controller of a registered name, or null (for tests and the core's side).
    CustomViewController* getCustomViewController(const std::string& name) const;
    CustomViewController* getSubController(const std::string& name) const;

private:
    using ControllerMap = std::map<std::string, std::unique_ptr<CustomViewController>>;

    bool add(ControllerMap& map, const std::string& name, ICustomView* view, uint32_t message);
    bool remove(ControllerMap& map, ICustomView* view, uint32_t message);
    bool send(uint32_t message, void* data = nullptr, const std::string& text = std::string());

    PluginBase* pluginCore;
    IEditControllerConnector* editController;
    ControllerMap customViews;
    ControllerMap subControllers;
};
