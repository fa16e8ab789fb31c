// PluginGUI's view factory: the framework's custom views built from the custom view names of the
// UI description (createView, createUserCustomView) and the knob-link sub-controller
// (createSubController). What it builds is handed to the description, which owns it from then
// on; the factory's own bitmap references are released before it returns. Views that the
// plug-in may drive (ICustomView) are registered with the connector under their name.
// UI thread, while the description builds the views.
#include "PluginGUI.h"

#include "CAnimKnobEx.h"
#include "CKickButtonEx.h"
#include "CSliderEx.h"
#include "CVuMeterEx.h"
#include "CXYPadEx.h"
#include "CustomKnobView.h"
#include "CustomOptionMenu.h"
#include "CustomTextLabel.h"
#include "FileChooserButton.h"
#include "KnobLinkController.h"
#include "MirroredAnimKnob.h"
#include "MirroredXYPad.h"
#include "TextButtonEx.h"
#include "ViewNodeValues.h"
#include "WaveView.h"

#include "vstgui/resources/CBitmap.h"
#include "vstgui/uidescription/IUIDescription.h"
#include "vstgui/uidescription/UIAttributes.h"

#include <initializer_list>

namespace VSTGUI {

namespace {

using namespace ViewNodeValues;

// The node's texts, read as the factory reads them.
struct ViewNode {
    // Held by reference, so a node is good only while the attributes it was made from live;
    // createView keeps it on its own stack.
    const UIAttributes& attributes;

    // True only when every name is present. Presence is all that counts: an attribute with an
    // empty text passes, and its number then reads as 0.
    bool has(std::initializer_list<const char*> names) const
    {
        for (const char* name : names)
            if (!attributes.hasAttribute(name))
                return false;
        return true;
    }
    // An absent attribute and an empty one read alike here, which is why the branches ask has()
    // first for what they cannot do without. The shared static string gives the returned reference
    // something lasting to refer to when there is no value.
    const std::string& text(const char* name) const
    {
        static const std::string none;
        const std::string* value = attributes.getAttributeValue(name);
        return value ? *value : none;
    }
    CRect rect() const { return rectOf(text("origin"), text("size")); }
    CPoint offset(const char* name) const { return attributes.hasAttribute(name) ? pairOf(text(name)) : CPoint(0, 0); }
    // The bitmap named by the file stem in the attribute, from the bundle's resources.
    SharedPointer<CBitmap> bitmap(const char* name) const
    {
        // adopt takes over the reference that new created instead of adding one, so the factory's
        // share ends with the SharedPointer. A text of "knob" asks for "knob.png".
        return SharedPointer<CBitmap>::adopt(new CBitmap(CResourceDescription(text(name) + ".png")));
    }
};

// Matches anywhere in the name, so "MirroredTrackPad_X1_Y2" also contains "TrackPad_"; the order
// of the tests in createView depends on this.
bool contains(const std::string& name, const char* part) { return name.find(part) != std::string::npos; }

template <class... Names>
bool equalsOneOf(const std::string& name, Names... names)
{
    // Whole-string comparison with each candidate. An empty candidate matches only an empty name,
    // which is how a button name without a suffix gets through.
    return ((name == names) || ...);
}

} // namespace

CView* PluginGUI::createView(const UIAttributes& attributes, const IUIDescription* description)
{
    const std::string* customName = attributes.getAttributeValue(IUIDescription::kCustomViewName);
    if (!customName || customName->empty() || !description)
        return nullptr;
    const std::string& name = *customName;
    const ViewNode node{attributes};

    // The tag number and the listener of the node's control tag (as the controller that builds
    // the views at the moment answers them).
    int32_t tag = -1;
    IControlListener* listener = this;
    const bool hasTag = attributes.hasAttribute("control-tag");
    if (hasTag) {
        tag = description->getTagForName(node.text("control-tag").c_str());
        listener = description->getControlListener(node.text("control-tag").c_str());
    }
    auto registered = [this](CView* view, const std::string& registrationName) {
        if (auto* custom = dynamic_cast<ICustomView*>(view); custom && connector)
            connector->addCustomView(registrationName, custom);
        return view;
    };

    if (node.has({"size", "origin"})) {
        if (CView* view = createUserCustomView(name, node.rect(), listener, tag))
            return registered(view, name);
    }

    // Frames of a multi-frame bitmap; the count as an integer, the height as a decimal.
    const auto frameCount = [&node] { return integerOf(node.text("sub-pixmaps")); };
    const auto frameHeight = [&node] { return decimalOf(node.text("height-of-one-image")); };

    if (name == "CustomKnobView") {
        if (!node.has({"size", "origin", "control-tag", "bitmap", "height-of-one-image", "sub-pixmaps"}) ||
            !findParameterCopy(tag))
            return nullptr;
        auto* knob = new CustomKnobView(node.rect(), listener, tag, frameCount(), frameHeight(),
                                        node.bitmap("bitmap"), node.offset("background-offset"));
        return registered(knob, "CustomKnobView");
    }

    if (contains(name, "TrackPad_")) {
        bool xBeforeY = false;
        int32_t tagX = -1, tagY = -1;
        if (!padTagsOf(name, xBeforeY, tagX, tagY))
            return nullptr;
        if (xBeforeY) {
            if (!node.has({"size", "origin"}))
                return nullptr;
            auto* pad = new CXYPadEx(node.rect());
            pad->controlTagX = tagX;
            pad->controlTagY = tagY;
            return pad;
        }
        // "_Y" before "_X": not a pad; the name goes on to the entries below.
    }

    for (const char* base : {"CustomKickButton", "CustomTextButton"}) {
        const std::string prefix(base);
        if (name.compare(0, prefix.size(), prefix) != 0)
            continue;
        const std::string suffix = name.substr(prefix.size());
        if (!equalsOneOf(suffix, "", "DU", "U", "D"))
            continue;
        if (prefix == "CustomKickButton") {
            if (!node.has({"size", "origin", "bitmap", "control-tag"}))
                return nullptr;
            auto* button = new CKickButtonEx(node.rect(), listener, tag, node.bitmap("bitmap"),
                                             node.offset("background-offset"));
            button->setSendMode(sendModeOfSuffix(suffix));
            return button;
        }
        if (!node.has({"size", "origin", "control-tag", "title"}))
            return nullptr;
        auto* button = new TextButtonEx(node.rect(), listener, tag, node.text("title"), CTextButton::kKickStyle);
        button->setSendMode(sendModeOfSuffix(suffix));
        return button;
    }

    // The mirrored knob (anticlockwise towards the maximum) is the product's own, built as the
    // universal knob is.
    if (equalsOneOf(name, "KnobSwitchView", "UniversalAPIKnob", "MirroredAPIKnob")) {
        if (!node.has({"size", "origin", "bitmap", "control-tag", "height-of-one-image", "sub-pixmaps"}))
            return nullptr;
        const PluginParameter* parameter = findParameterCopy(tag);
        if (!parameter)
            return nullptr;
        const bool switchMode = name == "KnobSwitchView";
        auto* knob = name == "MirroredAPIKnob"
                         ? new MirroredAnimKnob(node.rect(), listener, tag, frameCount(), frameHeight(),
                                                node.bitmap("bitmap"), node.offset("background-offset"))
                         : new CAnimKnobEx(node.rect(), listener, tag, frameCount(), frameHeight(),
                                           node.bitmap("bitmap"), node.offset("background-offset"), switchMode);
        if (switchMode)
            knob->setMaxControlValue(static_cast<float>(parameter->maxValue));
        return knob;
    }

    if (name == "UniversalAPISlider") {
        if (!node.has({"size", "origin", "bitmap", "handle-bitmap", "control-tag", "orientation"}) ||
            !findParameterCopy(tag))
            return nullptr;
        const auto background = node.bitmap("bitmap");
        const auto handle = node.bitmap("handle-bitmap");
        const CPoint handleOffset = node.offset("handle-offset");
        if (node.text("orientation") == "vertical")
            return new CVerticalSliderEx(node.rect(), listener, tag, 0, 1, handle, background, handleOffset, kBottom);
        return new CHorizontalSliderEx(node.rect(), listener, tag, 0, 1, handle, background, handleOffset, kLeft);
    }

    const bool analog = contains(name, "AnalogMeterView");
    if (analog || equalsOneOf(name, "InvertedMeterView", "MeterView")) {
        if (!node.has({"size", "origin", "bitmap", "off-bitmap", "num-led", "control-tag"}))
            return nullptr;
        const PluginParameter* parameter = findParameterCopy(tag);
        if (!parameter)
            return nullptr;
        const bool inverted = analog ? contains(name, "InvertedAnalogMeterView") : name == "InvertedMeterView";
        auto* meter = new CVuMeterEx(node.rect(), node.bitmap("bitmap"), node.bitmap("off-bitmap"),
                                     integerOf(node.text("num-led")), inverted, analog, kVertical);
        if (analog) {
            const AnalogFrames frames = analogFramesOf(name);
            meter->setFrameCount(decimalOf(node.text("num-led")));
            meter->setFrameHeight(frames.frameHeight);
            meter->setRestFrame(frames.restFrame);
        }
        // One detector step per editor timer tick (50 ms).
        meter->getDetector().init(20.f, static_cast<float>(parameter->meterAttackMs),
                                  static_cast<float>(parameter->meterReleaseMs), true, parameter->detectorMode,
                                  parameter->logMeter);
        meter->getDetector().prepareForPlay();
        return meter;
    }
    return nullptr;
}

CView* PluginGUI::createUserCustomView(std::string viewName, CRect rect, IControlListener* listener, int32_t tag)
{
    if (viewName == "CustomWaveView" || viewName == "CustomSpectrumView")
        return new WaveView(rect, listener, tag);
    // A pad whose horizontal axis runs right to left on the screen, tagged as "TrackPad_" names are.
    if (contains(viewName, "MirroredTrackPad_")) {
        bool xBeforeY = false;
        int32_t tagX = -1, tagY = -1;
        if (!padTagsOf(viewName, xBeforeY, tagX, tagY) || !xBeforeY)
            return nullptr;
        auto* pad = new MirroredXYPad(rect);
        pad->controlTagX = tagX;
        pad->controlTagY = tagY;
        return pad;
    }
    if (contains(viewName, "Korvo_DynamicMenu")) {
        auto* menu = new CustomOptionMenu(rect, listener, tag, nullptr, nullptr, 0);
        menu->setNbItemsPerColumn(8);
        return menu;
    }
    // A button that asks for a file and tells the plug-in, which registers with it as a custom view.
    if (contains(viewName, "Korvo_FileChooser"))
        return new FileChooserButton(rect, "");
    if (contains(viewName, "Korvo_DynamicLabel")) {
        auto* label = new CustomTextLabel(rect);
        label->setHorizontalAlign(kCenterText);
        return label;
    }
    return nullptr;
}

IController* PluginGUI::createSubController(const char* name, const IUIDescription* /*description*/)
{
    // The null test must come first, since contains builds a std::string from the pointer. The
    // match is by part, so a name with additions around "KnobLinkController" also gets one.
    if (name && contains(name, "KnobLinkController"))
        return new KnobLinkController(this);
    return nullptr;
}

} // namespace VSTGUI
