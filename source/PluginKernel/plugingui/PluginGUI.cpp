// PluginGUI: life cycle, frame, timer and scaling; see PluginGUI.h.
#include "PluginGUI.h"

#include "ScaleGUISizes.h"

#include "vstgui/controls/CControl.h"
#include "vstgui/platform/CVSTGUITimer.h"
#include "vstgui/platform/ToolkitLifetime.h"
#include "vstgui/resources/CResourceDescription.h"
#include "vstgui/uidescription/UIDescription.h"
#include "vstgui/views/CFrame.h"
#include "vstgui/views/CViewContainer.h"

#include <cmath>
#include <utility>

namespace VSTGUI {

namespace {
constexpr uint32_t kIdleTimerMs = 50;
constexpr uint32_t kTooltipDelayMs = 1000;
} // namespace

PluginGUI::PluginGUI(const char* path)
    : descriptionPath(path ? path : ""), saveDialog(std::make_unique<SystemSaveFileDialog>())
{
    // The reference from new is kept in uiDescription on success and given back on failure; a null
    // uiDescription is what open() later reports as unreadable.
    auto* description = new UIDescription(CResourceDescription(descriptionPath));
    if (description->parse())
        uiDescription = description;
    else
        description->forget();
    setWindowFrame(nullptr);
    // Created stopped; open() replaces the 100 ms with kIdleTimerMs before starting it. Its ticks
    // arrive in notify().
    timer = new CVSTGUITimer(static_cast<CBaseObject*>(this), 100, false);
}

PluginGUI::~PluginGUI()
{
    // Must come first: close() still uses the save dialog and the timer released below.
    if (guiFrame)
        close();
    saveDialog.reset();
    if (uiDescription)
        uiDescription->forget();
    timer->stop();
    timer->forget();
}

uint32_t PluginGUI::scalePercent(uint32_t index)
{
    return index < kScaleGUISizeCount ? kScaleGUISizes[index].percent : 100;
}

double PluginGUI::zoomFactorOf(uint32_t index)
{
    return static_cast<double>(static_cast<float>(scalePercent(index)) / 100.f);
}

double PluginGUI::scaledLength(double length, double zoom)
{
    // 560 at 0.65f is 363.99998: the nearest pixel, not the one below.
    return std::round(length * zoom);
}

bool PluginGUI::open(const char* name, void* parent, const ParameterList* parameters, const PlatformType& platformType,
                     IGUIPluginConnector* guiConnector, void* /*data*/)
{
    connector = guiConnector;
    templateName = name ? name : "";
    openError.clear();
    if (!parameters) {
        openError = "no parameters were given";
        return false;
    }
    if (guiFrame)
        close();

    parameterCopies.clear();
    for (const auto& parameter : *parameters) {
        // Null entries are skipped, so an index into the copies can differ from the index into the
        // plug-in's list.
        if (!parameter)
            continue;
        parameterCopies.push_back(std::make_unique<PluginParameter>(*parameter));
        // The copies follow every change at once.
        parameterCopies.back()->setSmoothing(false, parameter->smoothingTimeMs);
    }
    // Added by the editor itself, after the plug-in's parameters, so that the preset switch has a
    // parameter to bind to.
    parameterCopies.push_back(
        std::make_unique<PluginParameter>(kPresetWriterTag, "Preset", "SWITCH_OFF,SWITCH_ON", std::string("SWITCH_OFF")));

    if (uiDescription) {
        // Without a KnobAction attribute the mode stays 0, circular; without any description
        // knobMode keeps its initial 2, which getKnobMode() answers as linear.
        int32_t mode = 0;
        uiDescription->getCustomAttributes("Settings", true)->getIntegerAttribute("KnobAction", mode);
        knobMode = mode;
        CPoint size;
        if (const UIAttributes* editor = uiDescription->getViewAttributes("Editor");
            editor && editor->getPointAttribute("size", size)) {
            guiWidth = static_cast<float>(size.x);
            guiHeight = static_cast<float>(size.y);
        }
    }

    // The size is empty until createGUI() knows the template's.
    guiFrame = new CFrame(CRect(0, 0, 0, 0), this);
    frame = guiFrame;
    if (!guiFrame->open(parent, platformType)) {
        releaseFrame();
        openError = parent ? "the editor's window cannot be opened on the X display" : "the editor cannot be drawn";
        return false;
    }
    guiFrame->setTransparency(true);
    guiFrame->registerMouseObserver(this);
    guiFrame->registerViewAddedRemovedObserver(this);
    guiFrame->enableTooltips(true, kTooltipDelayMs);
    applyTooltipColors();

    if (!createGUI(false)) {
        releaseFrame();
        if (descriptionPath.empty())
            openError = "no UI description was given";
        else if (!uiDescription)
            openError = "the UI description \"" + descriptionPath + "\" cannot be read";
        else
            openError = "the UI description \"" + descriptionPath + "\" has no template \"" + templateName + "\"";
        return false;
    }
    // Started only once the view tree stands, so no tick meets a half-built editor.
    timer->setFireTime(kIdleTimerMs);
    timer->start();
    if (connector)
        connector->notifyGUIOpened();
    return true;
}

bool PluginGUI::createGUI(bool /*showDesigner*/)
{
    if (!guiFrame)
        return false;
    // The old tree goes before the new one is built, so a rebuild that fails leaves the frame
    // empty.
    guiFrame->removeAll(true);
    if (!uiDescription)
        return false;
    CView* view = uiDescription->createView(templateName, this);
    if (!view)
        return false;
    // Where the host's window is larger than the template, the frame shows the template's own
    // background: nothing of an earlier size or of the window below stays visible.
    if (auto* container = dynamic_cast<CViewContainer*>(view);
        container && container->getBackgroundColor().alpha == 255) {
        guiFrame->setBackgroundColor(container->getBackgroundColor());
        guiFrame->setTransparency(false);
    }
    // The frame takes the scaled size while the view keeps its own, and the transform below
    // bridges the two: a template 560 wide at 65 % gets a frame 364 wide.
    const double width = scaledLength(view->getWidth(), zoomFactor);
    const double height = scaledLength(view->getHeight(), zoomFactor);
    guiFrame->setSize(width, height);
    // The frame takes over the reference createView() returned, so there is no forget() here.
    guiFrame->addView(view);
    guiFrame->setTransform(CGraphicsTransform().scale(zoomFactor, zoomFactor));
    guiFrame->invalid();
    guiFrame->setDirty(false);
    if (windowFrame) {
        windowFrame->setWindowSize(0, 0, width, height);
        windowFrame->enableDesigner(false);
    }
    guiFrame->setFocusDrawingEnabled(false);
    return true;
}

void PluginGUI::applyTooltipColors()
{
    // The editor's own colours where its description names them: its panel, the frame of its
    // fields and its text.
    CColor background, border, text;
    // All three colours or none: if one is missing, the frame's tooltip colours are left as they
    // are.
    if (uiDescription && uiDescription->getColor("panel", background) &&
        uiDescription->getColor("field-frame", border) && uiDescription->getColor("text", text))
        guiFrame->setTooltipColors(background, border, text);
}

void PluginGUI::close()
{
    if (connector)
        connector->notifyGUIClosing();
    if (!guiFrame)
        return;
    saveDialog->cancel();
    // Unregistered before the frame closes, so onViewRemoved() is not called for each departing
    // view; releaseBindings() lets go of the controls together instead.
    guiFrame->unregisterMouseObserver(this);
    guiFrame->unregisterViewAddedRemovedObserver(this);
    // The views leave the frame first: a gesture under way ends as the host expects.
    guiFrame->close();
    // Ends whatever edits the departing views left open, while the binding records and parameter
    // copies still exist.
    endAllGestures();
    releaseBindings();
    parameterCopies.clear();
    timer->stop();
    releaseFrame();
}

void PluginGUI::releaseFrame()
{
    if (!guiFrame)
        return;
    // Needed for the failure paths of open(), which come here without going through close().
    guiFrame->close();
    guiFrame->forget();
    guiFrame = nullptr;
    frame = nullptr;
    // With both at -1 the next frame accepts any index and inherits no waiting one. zoomFactor is
    // kept, so a reopened editor is built at the last zoom.
    appliedScaleIndex = -1;
    pendingScaleIndex = -1;
}

void PluginGUI::idle()
{
    if (connector) {
        // The connector's tick runs first, so the meters below read the values it leaves behind.
        connector->notifyGUITimer();
        for (CControl* meter : meterControls) {
            if (!meter)
                continue;
            // Meters are pulled here on each tick; setting the value directly does not go through
            // valueChanged(), so it is not reported as a user's edit.
            meter->setValue(static_cast<float>(connector->getParameterNormalized(meter->getTag())));
            meter->invalid();
        }
    }
    // After the connector's tick, so a scale change arriving during it is applied in this same
    // pass.
    applyPendingScale();
    if (guiFrame)
        guiFrame->idle();
}

void PluginGUI::applyPendingScale()
{
    // Taken and cleared in one step, so each request is handled once. With 3 applied, a waiting 3
    // does nothing; after a fresh open the applied index is -1, so even 0 gets through.
    const int64_t index = std::exchange(pendingScaleIndex, -1);
    if (index >= 0 && index != appliedScaleIndex)
        scaleGUISize(static_cast<uint32_t>(index));
}

CMessageResult PluginGUI::notify(CBaseObject* /*sender*/, IdStringPtr message)
{
    // Compares the pointer, not the text: the message has to be the timer's own constant.
    if (message == CVSTGUITimer::kMsgTimer && guiFrame)
        idle();
    return kMessageNotified;
}

int32_t PluginGUI::getKnobMode() const
{
    switch (knobMode) {
    case 0:
        return kCircularMode;
    case 1:
        return kRelativCircularMode;
    default:
        return kLinearMode;
    }
}

void PluginGUI::scaleGUISize(uint32_t index)
{
    zoomFactor = zoomFactorOf(index);
    // The index is stored as given, even one outside the table, which zooms to 100 %.
    appliedScaleIndex = index;
    // A later choice overrides one from the plug-in that waits for the timer.
    pendingScaleIndex = -1;
    // Computed from the unscaled size each time, so rounding does not add up over changes: 400
    // becomes 260 at 65 % and is 400 again at 100 %.
    const double width = scaledLength(guiWidth, zoomFactor);
    const double height = scaledLength(guiHeight, zoomFactor);
    if (guiFrame) {
        guiFrame->setSize(width, height);
        guiFrame->setTransform(CGraphicsTransform().scale(zoomFactor, zoomFactor));
        guiFrame->invalid();
        guiFrame->setDirty(false);
    }
    // The host's window follows even when no frame is open.
    if (windowFrame)
        windowFrame->setWindowSize(0, 0, width, height);
}

void PluginGUI::getSize(float& width, float& height)
{
    CRect size;
    guiFrame->getSize(size);
    width = static_cast<float>(size.getWidth());
    height = static_cast<float>(size.getHeight());
}

void PluginGUI::exitVSTGUILib() { VSTGUI::exit(); }

} // namespace VSTGUI
