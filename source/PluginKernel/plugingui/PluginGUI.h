// PluginGUI: the controller of the plug-in's editor. It loads the UI description, builds the
// editor's view tree inside the host's window (or offscreen, without one), drives a 50 ms timer
// for meters and connector ticks, and scales the editor to one of six sizes ("Scale GUI"). Its
// tooltips are drawn at the editor's zoom in the description's colours "panel", "field-frame"
// and "text".
// PluginGUI.cpp holds its life cycle, frame, timer and scaling; PluginGUIBinding.cpp the binding
// of controls to parameters and the value flow both ways (every control whose tag is a parameter
// ID has a ControlUpdateReceiver); PluginGUIPresetWriter.cpp the preset code writer;
// PluginGUIViewFactory.cpp the view factory of the framework's custom views.
//
// The user's gestures reach the host as VST3 asks: a drag, a pad gesture or a held button is
// bracketed by begin and end edit of its parameters (from the control's own begin and end edit),
// a single change (a typed value, a menu choice) is bracketed on its own.
//
// The editor view (PluginEditor) contains one and drives it: open when attached, close when
// removed. It owns its description, timer, frame, binding records and parameter copies; the
// connector and the window frame are not owned. UI thread only.
#pragma once

#include "ControlUpdateReceiver.h"
#include "GUIInterfaces.h"
#include "PluginParameter.h"
#include "ReservedIDs.h"
#include "SaveFileDialog.h"

#include "vstgui/base/CBaseObject.h"
#include "vstgui/platform/IPlatformFrame.h"
#include "vstgui/uidescription/ICommandMenuItemTarget.h"
#include "vstgui/uidescription/IController.h"
#include "vstgui/views/FrameObservers.h"
#include "vstgui/views/VSTGUIEditorInterface.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace VSTGUI {

class CControl;
class CFrame;
class CVSTGUITimer;
class UIDescription;

class PluginGUI : public IController,
                  public IViewAddedRemovedObserver,
                  public IMouseObserver,
                  public IKeyboardHook,
                  public VSTGUIEditorInterface,
                  public CBaseObject,
                  public ICommandMenuItemTarget,
                  public IGUIView {
public:
    using ParameterList = std::vector<std::unique_ptr<PluginParameter>>;

    // Parses the UI description at descriptionPath (none when it is missing or broken).
    explicit PluginGUI(const char* descriptionPath);
    ~PluginGUI() override;
    PluginGUI(const PluginGUI&) = delete;
    PluginGUI& operator=(const PluginGUI&) = delete;

    // --- life cycle ---
    // Builds the editor inside parent (an X window id; null: offscreen) from copies of the
    // parameters (smoothing off). False, and nothing open, when there is no list, the frame does
    // not open or the template cannot be built. data is not used.
    bool open(const char* templateName, void* parent, const ParameterList* parameters,
              const PlatformType& platformType, IGUIPluginConnector* connector, void* data = nullptr);
    // (Re)builds the view tree in the open frame; the argument is not used.
    bool createGUI(bool showDesigner);
    virtual void preCreateGUI() {}
    // Why the last open failed ("" after a success), in words for the user.
    const std::string& getOpenError() const { return openError; }
    // Back to the state after construction (no frame, records or copies, timer stopped).
    void close();
    // Every timer tick: the connector's tick, the meters, the frame's idle work.
    virtual void idle();

    // --- scaling: index of "Scale GUI", tiny 65 % to giant 150 %; another index is 100 % ---
    static uint32_t scalePercent(uint32_t index);
    // percent / 100 in single precision, widened: 0.65 is 0.64999997615814209.
    static double zoomFactorOf(uint32_t index);
    // A length of the unscaled editor at a zoom, to the nearest pixel (every size the editor
    // gives or asks for is one of these).
    static double scaledLength(double length, double zoom);
    void scaleGUISize(uint32_t index);
    double getZoomFactor() const { return zoomFactor; }
    // The unscaled size of the editor (the "Editor" template's, else 400 by 200).
    float getGUIWidth() const { return guiWidth; }
    float getGUIHeight() const { return guiHeight; }
    // The frame's current size; needs an open frame.
    void getSize(float& width, float& height);

    // --- binding (PluginGUIBinding.cpp) ---
    // Pulls the plug-in's value of one parameter into its controls.
    void syncGUIControl(uint32_t controlID);
    // The record of an ID, or null for -1 and IDs no control is bound to.
    ControlUpdateReceiver* getControlUpdateReceiver(int32_t controlID) const;
    // The first visible control under a point (frame coordinates), records in ID order; the ID
    // variant answers -1 for reserved tags and without a hit.
    int32_t getControlID_WithMouseCoords(const CPoint& where) const;
    CControl* getControl_WithMouseCoords(const CPoint& where) const;
    void updateGUIControlVST(int32_t controlID, float normalizedValue);
    void setVSTParameterFromGUIControl(CControl* control, int32_t controlID, float actualValue, float normalizedValue);

    // --- designer tools (PluginGUIPresetWriter.cpp) ---
    // Asks for a file and writes the preset code of the current values into it.
    void writeToPresetFile();
    void setSaveFileDialog(std::unique_ptr<ISaveFileDialog> dialog);

    // The copies of the plug-in's parameters, then the "Preset" switch.
    const ParameterList& getParameterCopies() const { return parameterCopies; }
    UIDescription* getUIDescription() const { return uiDescription; }

    // --- IControlListener ---
    void valueChanged(CControl* control) override;
    void controlBeginEdit(CControl* control) override;
    void controlEndEdit(CControl* control) override;
    void controlTagWillChange(CControl* control) override;
    void controlTagDidChange(CControl* control) override;

    // --- view factory (PluginGUIViewFactory.cpp): the framework's custom views by their custom
    // view names, or none (the description then builds the node's standard class) ---
    CView* createView(const UIAttributes& attributes, const IUIDescription* description) override;
    CView* createUserCustomView(std::string viewName, CRect rect, IControlListener* listener, int32_t tag);
    IController* createSubController(const char* name, const IUIDescription* description) override;

    // --- VSTGUIEditorInterface: 0 circular, 1 relative circular, anything else linear ---
    int32_t getKnobMode() const override;
    // --- CBaseObject: the timer's tick ---
    CMessageResult notify(CBaseObject* sender, IdStringPtr message) override;
    // --- IViewAddedRemovedObserver ---
    void onViewAdded(CFrame*, CView*) override {}
    void onViewRemoved(CFrame* frame, CView* view) override;
    // --- IMouseObserver: the mouse is left to the views ---
    void onMouseEntered(CView*, CFrame*) override {}
    void onMouseExited(CView*, CFrame*) override {}
    CMouseEventResult onMouseDown(CFrame*, const CPoint&, const CButtonState&) override { return kMouseEventNotHandled; }
    CMouseEventResult onMouseMoved(CFrame*, const CPoint&, const CButtonState&) override { return kMouseEventNotHandled; }
    // --- IKeyboardHook: keys are left to the views ---
    int32_t onKeyDown(const VstKeyCode&, CFrame*) override { return -1; }
    int32_t onKeyUp(const VstKeyCode&, CFrame*) override { return -1; }
    // --- ICommandMenuItemTarget ---
    bool validateCommandMenuItem(CCommandMenuItem*) override { return false; }
    bool onCommandMenuItemSelected(CCommandMenuItem*) override { return false; }
    // --- IGUIView ---
    void setWindowFrame(IGUIWindowFrame* frame) override { windowFrame = frame; }

    // Not used by the VST3 editor.
    CMouseEventResult sendAAXMouseDown(int32_t, const CButtonState&) { return kMouseEventNotHandled; }
    CMouseEventResult sendAAXMouseMoved(int32_t, const CButtonState&) { return kMouseEventNotHandled; }
    CMouseEventResult sendAUMouseDown(CControl*, const CButtonState&) { return kMouseEventNotHandled; }
    void initVSTGUILib(void*) {}
    void exitVSTGUILib();

protected:
    IGUIPluginConnector* connector{nullptr};
    UIDescription* uiDescription{nullptr};
    std::string templateName;
    std::string descriptionPath;
    double zoomFactor{1.0};
    CVSTGUITimer* timer{nullptr};
    float guiWidth{400};
    float guiHeight{200};
    IGUIWindowFrame* windowFrame{nullptr};
    CFrame* guiFrame{nullptr};
    int32_t knobMode{2};
    std::map<int32_t, std::unique_ptr<ControlUpdateReceiver>> receivers;
    std::vector<CControl*> meterControls;
    ParameterList parameterCopies;

private:
    // --- binding ---
    void bind(CControl* control, int32_t controlID);
    void unbind(CControl* control, int32_t controlID);
    const PluginParameter* findParameterCopy(int32_t controlID) const;
    void releaseBindings();
    void valueChangedByTextLabel(CControl* control, ControlUpdateReceiver& record);
    void valueChangedByXYPad(CControl* control);
    // The control's change to the plug-in, bracketed by begin and end edit unless the control's
    // own gesture is open.
    void report(CControl* control, int32_t controlID, double actualValue, double normalizedValue);
    // The parameter IDs a control's gesture edits (a pad's two; none for the preset switch).
    std::vector<int32_t> gestureIDs(CControl* control) const;
    void beginHostEdit(int32_t controlID);
    void endHostEdit(int32_t controlID);
    void endAllGestures();
    // A "Scale GUI" change from the plug-in (host automation, its generic editor, a state): kept
    // for the next timer tick, where the latest of them is applied.
    void scaleFromPlugin(const ControlUpdateReceiver& record);
    void applyPendingScale();

    // --- preset writer ---
    void writePresetFile(const std::string& path);

    void releaseFrame();
    void applyTooltipColors();

    std::unique_ptr<ISaveFileDialog> saveDialog;
    // Open gestures: per control, the IDs it began; per ID, how many are open.
    std::map<CControl*, std::vector<int32_t>> gestures;
    std::map<int32_t, int32_t> openHostEdits;
    int64_t appliedScaleIndex{-1};
    // The plug-in's latest "Scale GUI" index not yet applied, or -1.
    int64_t pendingScaleIndex{-1};
    std::string openError;
};

} // namespace VSTGUI
