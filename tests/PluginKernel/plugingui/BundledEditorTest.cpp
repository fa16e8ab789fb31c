// The bundle's UI description, PluginGUI.uidesc: it parses, every bitmap it names is there, every
// view is of a known class with attributes that class reads, every control names a parameter of
// the plug-in, and its "Editor" template opens on the encoder core's own parameters with every
// control bound.
#include "CAnimKnobEx.h"
#include "GUIPluginConnector.h"
#include "MirroredAnimKnob.h"
#include "MirroredXYPad.h"
#include "PluginCore.h"
#include "PluginGUI.h"
#include "RecordingEditController.h"
#include "ReservedIDs.h"
#include "ToolkitTestSupport.h"

#include "vstgui/uidescription/UIViewFactory.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace VSTGUI::testing {
namespace {

const std::string kDescription = std::string(VELMORA_RESOURCES) + "/PluginGUI.uidesc";

double luminanceOf(const CColor& c) { return 0.2126 * c.red + 0.7152 * c.green + 0.0722 * c.blue; }

TEST(BundledEditor, EveryBitmapItNamesIsThere)
{
    auto* description = new UIDescription(CResourceDescription(kDescription));
    ASSERT_TRUE(description->parse()) << description->getParseError();
    EXPECT_THAT(description->getTemplateNames(), ::testing::Contains("Editor"));
    const std::string text = readFile(kDescription);
    const std::string opening = "<bitmap name=\"";
    int count = 0;
    for (size_t at = text.find(opening); at != std::string::npos; at = text.find(opening, at + 1)) {
        const size_t start = at + opening.size();
        const std::string name = text.substr(start, text.find('"', start) - start);
        const CBitmap* image = description->getBitmap(name);
        ASSERT_NE(image, nullptr) << name;
        EXPECT_GT(image->getWidth(), 0) << name;
        ++count;
    }
    EXPECT_GT(count, 0);
    description->forget();
}

// The views of the file as written: class, custom view name, control tag name, and every attribute.
struct WrittenView {
    std::map<std::string, std::string> attributes;
    std::string get(const std::string& name) const
    {
        const auto it = attributes.find(name);
        return it == attributes.end() ? std::string() : it->second;
    }
};

// The attributes name="value" of each <view> and <template> element, found by plain search (the
// file's values hold no quotes or angle brackets).
std::vector<WrittenView> writtenViews(const std::string& text)
{
    std::vector<WrittenView> views;
    for (size_t at = text.find('<'); at != std::string::npos; at = text.find('<', at + 1)) {
        const bool isTemplate = text.compare(at, 10, "<template ") == 0;
        if (!isTemplate && text.compare(at, 6, "<view ") != 0)
            continue;
        const std::string body = text.substr(at, text.find('>', at) - at);
        WrittenView view;
        for (size_t equals = body.find("=\""); equals != std::string::npos; equals = body.find("=\"", equals + 1)) {
            size_t nameStart = equals;
            while (nameStart > 0 && (std::isalnum(static_cast<unsigned char>(body[nameStart - 1])) || body[nameStart - 1] == '-'))
                --nameStart;
            const size_t valueStart = equals + 2;
            const size_t valueEnd = body.find('"', valueStart);
            view.attributes[body.substr(nameStart, equals - nameStart)] = body.substr(valueStart, valueEnd - valueStart);
            equals = valueEnd;
        }
        if (isTemplate)
            view.attributes.erase("name"); // the template's own name, not a view attribute
        views.push_back(view);
    }
    return views;
}

TEST(BundledEditor, EveryViewIsOfAKnownClassWithAttributesItReads)
{
    const auto views = writtenViews(readFile(kDescription));
    ASSERT_GT(views.size(), 10u);
    for (const WrittenView& view : views) {
        const std::string className = view.get("class");
        ASSERT_TRUE(UIViewFactory::isKnownClass(className)) << className;
        std::set<std::string> known = UIViewFactory::attributeNames(className);
        known.insert({"class", "custom-view-name"});
        for (const auto& [name, value] : view.attributes)
            EXPECT_EQ(known.count(name), 1u) << className << " " << view.get("custom-view-name") << ": " << name;
    }
}

// Every control of the editor, what it is built as, and the parameter it edits.
TEST(BundledEditor, EveryControlTagNamesAParameterOfThePlugIn)
{
    struct Control {
        const char* customView; // "" for a standard class
        const char* className;
        const char* tagName;
        int32_t parameter;
    };
    const Control table[] = {
        {"", "COptionMenu", "ScaleGUI", kScaleGUITag},
        {"", "CTextButton", "Bypass", static_cast<int32_t>(kBypassParamID)},
        {"MirroredTrackPad_X3_Y2", "CXYPad", "XYPad", kXYPadTag},
        {"UniversalAPIKnob", "CAnimKnob", "X", 2},
        {"", "CTextEdit", "X", 2},
        {"MirroredAPIKnob", "CAnimKnob", "Y", 3}, // turning anticlockwise towards +Y (left), as the pad
        {"", "CTextEdit", "Y", 3},
        {"UniversalAPIKnob", "CAnimKnob", "NFC", 6},
        {"", "CTextEdit", "NFC", 6},
    };
    auto* description = new UIDescription(CResourceDescription(kDescription));
    ASSERT_TRUE(description->parse()) << description->getParseError();
    PluginCore core;
    std::vector<WrittenView> controls;
    for (const WrittenView& view : writtenViews(readFile(kDescription)))
        if (view.attributes.count("control-tag"))
            controls.push_back(view);
    ASSERT_EQ(controls.size(), std::size(table));
    for (size_t i = 0; i < controls.size(); ++i) {
        const Control& expected = table[i];
        const WrittenView& view = controls[i];
        EXPECT_EQ(view.get("custom-view-name"), expected.customView) << i;
        EXPECT_EQ(view.get("class"), expected.className) << i;
        EXPECT_EQ(view.get("control-tag"), expected.tagName) << i;
        // Each says what it does; those of the positions and distance say so in metres.
        EXPECT_FALSE(view.get("tooltip").empty()) << i;
        if (expected.parameter == 2 || expected.parameter == 3 || expected.parameter == 6 ||
            expected.parameter == kXYPadTag) {
            EXPECT_NE(view.get("tooltip").find("metres"), std::string::npos) << i;
        }
        const int32_t tag = description->getTagForName(expected.tagName);
        EXPECT_EQ(tag, expected.parameter) << expected.tagName;
        if (tag == static_cast<int32_t>(kBypassParamID) || tag == kXYPadTag)
            continue;
        EXPECT_NE(core.getPluginParameterByID(tag), nullptr) << expected.tagName;
    }
    // The pad's axes: X up the screen, Y across it.
    for (const int32_t axis : {2, 3})
        EXPECT_NE(core.getPluginParameterByID(axis), nullptr) << axis;
    description->forget();
}

// The core's parameters, a controller holding the published defaults, the editor open offscreen.
struct BundledGUI {
    BundledGUI()
    {
        controller.parameters = {{2, {0.5, -4.0, 4.0}}, {3, {0.5, -4.0, 4.0}}, {6, {0.0, 0.0, 4.0}},
                                 {kScaleGUITag, {0.6, 0.0, 5.0, 5}}, {kBypassParamID, {0.0, 0.0, 1.0, 1}}};
        controller.changed = [this](uint32_t id, double normalized) {
            if (ControlUpdateReceiver* record = gui.getControlUpdateReceiver(static_cast<int32_t>(id)))
                record->updateFromNormalized(static_cast<float>(normalized), nullptr);
        };
        const auto copies = core.makePluginParameterVectorCopy(true);
        EXPECT_TRUE(gui.open("Editor", nullptr, &copies, kDefaultNative, &connector));
    }
    ~BundledGUI() { gui.close(); }

    PluginCore core;
    RecordingEditController controller;
    GUIPluginConnector connector{&core, &controller};
    PluginGUI gui{kDescription.c_str()};
};

TEST(BundledEditor, OpensWithXYNFCAndScaleBound)
{
    BundledGUI g;
    ASSERT_NE(g.gui.getFrame(), nullptr);
    CRect size;
    g.gui.getFrame()->getSize(size);
    EXPECT_EQ(size, CRect(0, 0, 560, 400));
    for (const int32_t id : {2, 3, 6, kScaleGUITag}) {
        const ControlUpdateReceiver* record = g.gui.getControlUpdateReceiver(id);
        ASSERT_NE(record, nullptr) << id;
        EXPECT_TRUE(record->isBound) << id;
        EXPECT_FALSE(record->getControls().empty()) << id;
    }
    // The controls show the controller's values: X and Y in the middle, NFC at 0.
    for (const auto& [id, normalized] : {std::pair<int32_t, float>{2, 0.5f}, {3, 0.5f}, {6, 0.f}})
        for (CControl* control : g.gui.getControlUpdateReceiver(id)->getControls())
            if (dynamic_cast<CAnimKnobEx*>(control)) {
                EXPECT_FLOAT_EQ(control->getValueNormalized(), normalized) << id;
            }
    auto* menu = dynamic_cast<COptionMenu*>(g.gui.getControlUpdateReceiver(kScaleGUITag)->getControls()[0]);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->getNbEntries(), 6);
    EXPECT_EQ(menu->getCurrent()->getTitle(), "normal");

    // Something is drawn: the panel, and the text and art on it.
    auto* screen = OffscreenPlatformFrame::of(g.gui.getFrame());
    screen->renderAll();
    const CColor panel = screen->getPixel(2, 2);
    int other = 0;
    for (int32_t y = 0; y < screen->getHeight(); y += 2)
        for (int32_t x = 0; x < screen->getWidth(); x += 2)
            other += screen->getPixel(x, y) != panel;
    EXPECT_GT(other, 500);
}

TEST(BundledEditor, HostChangesMoveItsControlsAndGiantDoublesHalf)
{
    BundledGUI g;
    g.controller.setParameterNormalized(2, 0.75);
    for (CControl* control : g.gui.getControlUpdateReceiver(2)->getControls()) {
        if (auto* label = dynamic_cast<CTextLabel*>(control)) {
            EXPECT_EQ(label->getText(), "2.00 m");
        } else if (!dynamic_cast<CXYPad*>(control)) { // the pad: ThePadShowsFrontUpAndLeftToTheLeft
            EXPECT_FLOAT_EQ(control->getValueNormalized(), 0.75f);
        }
    }
    g.controller.setParameterNormalized(kScaleGUITag, 1.0);
    g.gui.idle(); // the timer's tick applies the host's size
    CRect size;
    g.gui.getFrame()->getSize(size);
    EXPECT_EQ(size, CRect(0, 0, 840, 600));
}

// The pad of the opened editor.
MirroredXYPad* padOf(PluginGUI& gui)
{
    ControlUpdateReceiver* record = gui.getControlUpdateReceiver(2);
    if (!record)
        return nullptr;
    for (CControl* control : record->getControls())
        if (auto* pad = dynamic_cast<MirroredXYPad*>(control))
            return pad;
    return nullptr;
}

TEST(BundledEditor, ThePadShowsFrontUpAndLeftToTheLeft)
{
    BundledGUI g;
    MirroredXYPad* pad = padOf(g.gui);
    ASSERT_NE(pad, nullptr);
    const CRect area = pad->getViewSize();
    const double travel = area.getWidth() - pad->getHandleDiameter();
    // X and Y normalised (0 = -4 m, 1 = +4 m) and where the handle is drawn, in pad fractions from
    // its top-left corner: front is up, left (+Y) is left.
    struct Case {
        double x, y, right, down;
    } const cases[] = {
        {1.0, 1.0, 0.0, 0.0}, // front left
        {1.0, 0.0, 1.0, 0.0}, // front right
        {0.0, 1.0, 0.0, 1.0}, // back left
        {0.5, 0.5, 0.5, 0.5}, // on the listener
        {0.75, 0.25, 0.75, 0.25}, // 2 m to the front, 2 m to the right
    };
    for (const Case& c : cases) {
        g.controller.setParameterNormalized(2, c.x);
        g.controller.setParameterNormalized(3, c.y);
        const CPoint centre = pad->getDrawnHandleCenter();
        const double radius = pad->getHandleDiameter() / 2;
        EXPECT_NEAR(centre.x, area.left + radius + c.right * travel, 0.5) << c.x << " " << c.y;
        EXPECT_NEAR(centre.y, area.top + radius + c.down * travel, 0.5) << c.x << " " << c.y;
    }
}

// NFC changes nothing the encoder outputs: its title and tooltips say what it is for, and its
// controls are drawn dimmer than those of X and Y, which move the source.
TEST(BundledEditor, NFCSaysItIsForTheDecoderAndLooksSecondary)
{
    const auto views = writtenViews(readFile(kDescription));
    int described = 0;
    for (const WrittenView& view : views) {
        const bool nfc = view.get("control-tag") == "NFC" || view.get("title").rfind("NFC", 0) == 0;
        if (!nfc)
            continue;
        const std::string tooltip = view.get("tooltip");
        SCOPED_TRACE(view.get("class") + " " + tooltip);
        EXPECT_NE(tooltip.find("decoder"), std::string::npos);
        EXPECT_NE(tooltip.find("does not change"), std::string::npos);
        ++described;
    }
    EXPECT_EQ(described, 3); // the title, the knob, the field
    for (const WrittenView& view : views)
        if (view.get("title").rfind("NFC", 0) == 0) {
            EXPECT_NE(view.get("title").find("decoder"), std::string::npos);
        }

    BundledGUI g;
    auto controlOf = [&](int32_t id, auto* kind) -> decltype(kind) {
        for (CControl* control : g.gui.getControlUpdateReceiver(id)->getControls())
            if (auto* found = dynamic_cast<decltype(kind)>(control))
                return found;
        return nullptr;
    };
    auto* nfcField = controlOf(6, static_cast<CTextEdit*>(nullptr));
    auto* xField = controlOf(2, static_cast<CTextEdit*>(nullptr));
    ASSERT_TRUE(nfcField && xField);
    EXPECT_LT(luminanceOf(nfcField->getFontColor()), luminanceOf(xField->getFontColor()));
    // The long tooltips come in lines that a tooltip shows one under the other.
    for (CView* view : {static_cast<CView*>(nfcField), static_cast<CView*>(controlOf(6, static_cast<CAnimKnobEx*>(nullptr)))}) {
        const std::string tooltip = view->getTooltipText();
        SCOPED_TRACE(tooltip);
        std::istringstream text(tooltip);
        size_t lines = 0;
        for (std::string line; std::getline(text, line); ++lines)
            EXPECT_LE(line.size(), 90u);
        EXPECT_EQ(lines, 2u);
    }
    // The knob's arc: at its maximum, X's is the accent, NFC's a grey.
    auto* nfcKnob = controlOf(6, static_cast<CAnimKnobEx*>(nullptr));
    auto* xKnob = controlOf(2, static_cast<CAnimKnobEx*>(nullptr));
    ASSERT_TRUE(nfcKnob && xKnob);
    g.controller.setParameterNormalized(2, 1.0);
    g.controller.setParameterNormalized(6, 1.0);
    auto* screen = OffscreenPlatformFrame::of(g.gui.getFrame());
    screen->renderAll();
    auto saturation = [&](CAnimKnobEx* knob) {
        // The most colourful pixel of the knob: the arc's colour.
        int most = 0;
        const CRect area = knob->translateToGlobal();
        for (int y = static_cast<int>(area.top); y < area.bottom; ++y)
            for (int x = static_cast<int>(area.left); x < area.right; ++x) {
                const CColor c = screen->getPixel(x, y);
                most = std::max(most, std::max({c.red, c.green, c.blue}) - std::min({c.red, c.green, c.blue}));
            }
        return most;
    };
    EXPECT_GT(saturation(xKnob), 100);
    EXPECT_LT(saturation(nfcKnob), 40);
}

TEST(BundledEditor, TheYKnobIsMirroredAsThePadIs)
{
    BundledGUI g;
    int mirrored = 0;
    for (const int32_t id : {2, 3, 6})
        for (CControl* control : g.gui.getControlUpdateReceiver(id)->getControls())
            if (dynamic_cast<MirroredAnimKnob*>(control)) {
                EXPECT_EQ(id, 3);
                ++mirrored;
            }
    EXPECT_EQ(mirrored, 1);
}

TEST(BundledEditor, BypassShowsItsState)
{
    BundledGUI g;
    ControlUpdateReceiver* record = g.gui.getControlUpdateReceiver(static_cast<int32_t>(kBypassParamID));
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(record->getControls().size(), 1u);
    auto* button = dynamic_cast<CTextButton*>(record->getControls()[0]);
    ASSERT_NE(button, nullptr);
    auto* screen = OffscreenPlatformFrame::of(g.gui.getFrame());
    const CRect area = button->getViewSize(); // in the title bar, which starts at the frame's origin
    auto pixels = [&] {
        screen->renderAll();
        std::vector<CColor> seen;
        for (CCoord y = area.top + 2; y < area.bottom - 2; y += 2)
            for (CCoord x = area.left + 2; x < area.right - 2; x += 2)
                seen.push_back(screen->getPixel(static_cast<int32_t>(x), static_cast<int32_t>(y)));
        return seen;
    };
    const auto off = pixels();
    EXPECT_EQ(button->getValueNormalized(), 0.f);
    g.controller.setParameterNormalized(kBypassParamID, 1.0);
    EXPECT_EQ(button->getValueNormalized(), 1.f);
    const auto on = pixels();
    EXPECT_NE(on, off) << "the lit button looks different";
    g.controller.setParameterNormalized(kBypassParamID, 0.0);
    EXPECT_EQ(pixels(), off);
}

TEST(BundledEditor, TheTitleShowsTheBuiltVersion)
{
    BundledGUI g;
    std::vector<std::string> texts;
    std::function<void(CViewContainer*)> collect = [&](CViewContainer* container) {
        for (uint32_t i = 0; i < container->getNbViews(); ++i) {
            CView* view = container->getView(i);
            if (auto* label = dynamic_cast<CTextLabel*>(view))
                texts.push_back(label->getText());
            if (auto* inner = dynamic_cast<CViewContainer*>(view))
                collect(inner);
        }
    };
    collect(g.gui.getFrame());
    EXPECT_THAT(texts, ::testing::Contains("Velmora"));
    EXPECT_THAT(texts, ::testing::Contains(VELMORA_VERSION));
}

} // namespace
} // namespace VSTGUI::testing
