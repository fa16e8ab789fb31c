// The interfaces between the editor and the plug-in: views the core may feed (ICustomView), the
// editor's one way to the core and the host's parameters (IGUIPluginConnector, with the message
// codes it sends the core), the edit controller as that connector reaches it
// (IEditControllerConnector, implemented by the host adapter), and the editor view that resizes
// the host window (IGUIWindowFrame, given to the GUI through IGUIView). Callers never own the
// objects behind them. UI thread, except where a core calls an ICustomView from its own thread.
#pragma once

#include <cstdint>
#include <string>

// A view the core may drive: data pushed in, then a redraw. The layout of sendMessage's data is
// agreed between a core and its views.
class ICustomView {
public:
    virtual void updateView() = 0;
    virtual void pushDataValue(double data) = 0;
    virtual void sendMessage(void* data) = 0;

protected:
    ~ICustomView() = default;
};

// The codes of the messages (MessageInfo::message) the GUI connector sends the core.
enum GUIMessageCode : uint32_t {
    kGUIOpened = 0,
    kGUIClosing = 1,
    kGUITimer = 2,
    kCustomViewAdded = 3,       // inData: the CustomViewController, inString: its name
    kCustomViewRemoved = 4,     // inData: the CustomViewController
    kSubControllerAdded = 5,    // as kCustomViewAdded
    kSubControllerRemoved = 6,  // as kCustomViewRemoved
};

// The GUI's connection to the plug-in. Values are plain ("actual") or normalised as named.
class IGUIPluginConnector {
public:
    virtual ~IGUIPluginConnector() = default;

    virtual bool addCustomView(std::string name, ICustomView* view) = 0;
    virtual bool removeCustomView(ICustomView* view) = 0;
    virtual bool notifyGUIOpened() = 0;
    virtual bool notifyGUIClosing() = 0;
    virtual bool notifyGUITimer() = 0;
    virtual bool addSubController(std::string name, ICustomView* view) = 0;
    virtual bool removeSubController(ICustomView* view) = 0;
    // True when the plug-in takes a control change itself (the GUI then does nothing more).
    virtual bool filterControlChange(int32_t controlID, float normalizedValue) = 0;
    // A control moved by the user: to the core, the controller and the host.
    virtual void setParameterFromGUI(int32_t controlID, double actualValue, double normalizedValue) = 0;
    virtual double getParameterNormalized(int32_t controlID) = 0;
    virtual double getParameterActual(int32_t controlID) = 0;
    // The user starts and ends a gesture on a parameter (the host records automation between).
    virtual void beginParameterEdit(int32_t controlID) = 0;
    virtual void endParameterEdit(int32_t controlID) = 0;
};

// The edit controller as the GUI connector reaches it: the host-visible parameters by ID and the
// host's edit gesture (begin, perform, end). Implemented by the host adapter.
class IEditControllerConnector {
public:
    virtual ~IEditControllerConnector() = default;

    // Sets the controller's normalised value, which also hands the plain value to the core.
    virtual void setParameterNormalized(uint32_t id, double normalizedValue) = 0;
    // Tell the host; false (and the host hears nothing) for an ID the controller does not have.
    virtual bool beginEdit(uint32_t id) = 0;
    virtual bool performEdit(uint32_t id, double normalizedValue) = 0;
    virtual bool endEdit(uint32_t id) = 0;
    // False, value untouched, for an ID the controller does not have.
    virtual bool getParameterNormalized(uint32_t id, double& normalizedValue) const = 0;
    // The parameter's own plain value of its normalised value (a list answers its index).
    virtual bool getParameterPlain(uint32_t id, double& plainValue) const = 0;
};

// The editor view as the GUI sees it: the window the GUI is shown in.
class IGUIWindowFrame {
public:
    // The GUI's wish for a new window size; the view asks the host.
    virtual bool setWindowSize(double left, double top, double right, double bottom) = 0;
    virtual bool getWindowSize(double& left, double& top, double& right, double& bottom) = 0;
    // A design mode switch; there is no designer, it is only ever switched off.
    virtual void enableDesigner(bool enable) = 0;

protected:
    ~IGUIWindowFrame() = default;
};

class IGUIView {
public:
    virtual ~IGUIView() = default;
    // null clears it.
    virtual void setWindowFrame(IGUIWindowFrame* frame) = 0;
};
