// The view factory as the UI description builds an editor: one table of view nodes, each custom
// view name with its required attributes present and with each of them missing, the pad names,
// meter names, orientations, tags without a parameter, names inside longer names, a size without
// a comma; then sub-controllers. A node the factory does not build comes out as its standard
// class (CView here).
#include "CAnimKnobEx.h"
#include "CKickButtonEx.h"
#include "CSliderEx.h"
#include "CVuMeterEx.h"
#include "CXYPadEx.h"
#include "CustomKnobView.h"
#include "CustomOptionMenu.h"
#include "CustomTextLabel.h"
#include "KnobLinkController.h"
#include "MirroredAnimKnob.h"
#include "OpenedGUI.h"
#include "TextButtonEx.h"
#include "ViewNodeValues.h"
#include "WaveView.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

namespace VSTGUI {
namespace {

using testing::OpenedGUI;
using Attributes = std::map<std::string, std::string>;

// The art the nodes name, written into the description's folder.
void writeArt(const testing::ScratchFolder& folder)
{
    std::vector<CColor> frames;
    for (int i = 0; i < 4; ++i)
        frames.push_back(testing::frameColour(i));
    // Four frames of 40 pixels stacked to a strip 160 high, matching the "sub-pixmaps" and
    // "height-of-one-image" values that the knob nodes below give.
    testing::writeStripPng(folder.file("knob.png"), 40, 40, frames);
    testing::writeStripPng(folder.file("kick.png"), 40, 20, {frames[0], frames[1]});
    testing::writeSolidPng(folder.file("on.png"), 20, 100, CColor(0, 200, 0));
    testing::writeSolidPng(folder.file("off.png"), 20, 100, CColor(200, 0, 0));
    testing::writeSolidPng(folder.file("track.png"), 120, 20, CColor(60, 60, 60));
    testing::writeSolidPng(folder.file("handle.png"), 10, 20, CColor(250, 250, 250));
}

// The map writes the attributes in alphabetical order, whatever order the test lists them in.
// Values go in unescaped, so they must not hold quotes or ampersands.
std::string nodeXml(const Attributes& attributes)
{
    std::string xml = "<view class=\"CView\"";
    for (const auto& [name, value] : attributes)
        xml += " " + name + "=\"" + value + "\"";
    return xml + "/>";
}

// Turns the built view into one line of text, so that a whole table row can be checked by a single
// string comparison. The branches take the first class that matches, so a class derived from
// another one here has to be tested before it or inside its branch, as MirroredAnimKnob is.
std::string describe(CView* view, const OpenedGUI& opened)
{
    if (!view)
        return "nothing";
    std::ostringstream out;
    const CRect& r = view->getViewSize();
    // Null for a view that is no control. The lambda below dereferences it, so it may be called
    // only from branches whose class is a control.
    auto* control = dynamic_cast<CControl*>(view);
    auto common = [&] {
        out << " tag=" << control->getTag() << " rect=" << r.left << "," << r.top << "," << r.right << "," << r.bottom;
        // No expected string in the table contains this text, so a control whose listener is not
        // the GUI itself fails its row.
        if (control->getListener() != opened.gui.get())
            out << " foreign-listener";
    };
    if (auto* k = dynamic_cast<CustomKnobView*>(view)) {
        out << "CustomKnobView";
        common();
        out << " frames=" << k->getNumSubPixmaps() << "x" << k->getHeightOfOneImage();
    } else if (auto* k = dynamic_cast<CAnimKnobEx*>(view)) {
        out << (dynamic_cast<MirroredAnimKnob*>(view) ? "MirroredAnimKnob" : "CAnimKnobEx");
        common();
        out << (k->getSwitchMode() ? " switch steps=" : " plain steps=") << k->getMaxControlValue();
    } else if (auto* p = dynamic_cast<CXYPadEx*>(view)) {
        out << "CXYPadEx x=" << p->controlTagX << " y=" << p->controlTagY << " tag=" << p->getTag();
    } else if (auto* b = dynamic_cast<CKickButtonEx*>(view)) {
        out << "CKickButtonEx";
        common();
        out << " mode=" << b->getSendMode();
    } else if (auto* b = dynamic_cast<TextButtonEx*>(view)) {
        out << "TextButtonEx";
        common();
        out << " mode=" << b->getSendMode() << " title=" << b->getTitle() << " style=" << b->getStyle();
    } else if (dynamic_cast<CVerticalSliderEx*>(view)) {
        out << "CVerticalSliderEx";
        common();
    } else if (dynamic_cast<CHorizontalSliderEx*>(view)) {
        out << "CHorizontalSliderEx";
        common();
    } else if (auto* m = dynamic_cast<CVuMeterEx*>(view)) {
        out << "CVuMeterEx";
        common();
        // The LED count and the frame count N are printed separately because they can differ: with
        // "num-led" 5.5 the meter has 5 LEDs but N is 5.5.
        out << (m->isAnalogMode() ? " analog" : " led") << (m->isInverted() ? " inverted" : "") << " leds=" << m->getNbLed();
        if (m->isAnalogMode())
            out << " H=" << m->getFrameHeight() << " Z=" << m->getRestFrame() << " N=" << m->getFrameCount();
        const CMeterDetector& d = m->getDetector();
        out << " detector=" << d.sampleRate << "/" << d.attackTime << "/" << d.releaseTime << "/" << d.detectMode
            << (d.analogTC ? "/analog" : "");
    } else if (dynamic_cast<WaveView*>(view)) {
        out << "WaveView";
        common();
    } else if (auto* menu = dynamic_cast<CustomOptionMenu*>(view)) {
        out << "CustomOptionMenu";
        common();
        out << " perColumn=" << menu->getNbItemsPerColumn();
    } else if (auto* label = dynamic_cast<CustomTextLabel*>(view)) {
        out << "CustomTextLabel tag=" << label->getTag() << " align=" << label->getHorizontalAlign();
    } else {
        out << "CView";
    }
    // One entry for each message sent, so a view announced twice would show its name twice, and a
    // class that should stay silent shows up as soon as it sends one.
    for (const MessageInfo& m : opened.core.messages)
        if (m.message == kCustomViewAdded)
            out << " registered=" << m.inString;
    return out.str();
}

// Builds an editor of one node and describes what the node became.
std::string build(const Attributes& attributes)
{
    // The fixture comes first because the art has to go into the scratch folder that it owns.
    OpenedGUI opened(testing::testDescription(nodeXml(attributes)), false);
    writeArt(opened.folder);
    // A new GUI takes the place of the fixture's own once the bitmaps exist, and reads the same
    // description with the art beside it.
    opened.gui = std::make_unique<PluginGUI>(opened.folder.file("editor.uidesc").c_str());
    EXPECT_TRUE(opened.open());
    // The frame's first child is the editor's container and the node is the first child of that. A
    // missing or empty container is described as "nothing", which differs from the "CView" of a
    // node left to its standard class.
    auto* editor = dynamic_cast<CViewContainer*>(opened.frame()->getView(0));
    return describe(editor && editor->getNbViews() > 0 ? editor->getView(0) : nullptr, opened);
}

struct Entry {
    Attributes attributes;
    // Attributes that are removed one at a time, each removal having to give a plain CView. An
    // empty list skips these checks, as in rows that vary a name whose needs are covered by
    // another row.
    std::vector<std::string> required;
    std::string expected;
};

// Origin plus size gives the rectangle 10,20,50,60 that the expected strings spell out as `place`.
const Attributes kPlace{{"origin", "10, 20"}, {"size", "40, 40"}};

// Entries of `more` replace those of the same name, which lets a row swap a single attribute, for
// example "control-tag" from X to Mode. The base is taken by value, so the shared sets stay
// unchanged.
Attributes with(Attributes base, const Attributes& more)
{
    for (const auto& [k, v] : more)
        base[k] = v;
    return base;
}

TEST(ViewFactory, EveryNameWithItsRequiredAttributesAndEachMissing)
{
    const Attributes knob = with(kPlace, {{"control-tag", "X"}, {"bitmap", "knob"}, {"height-of-one-image", "40"},
                                          {"sub-pixmaps", "4"}});
    // The ending of the name picks the send mode: DU gives 0, U gives 1 and D gives 2, while no
    // ending means the same as U. An ending outside these, as in CustomKickButtonX, builds no
    // button.
    const Attributes kick = with(kPlace, {{"control-tag", "X"}, {"bitmap", "kick"}});
    const Attributes text = with(kPlace, {{"control-tag", "X"}, {"title", "Go"}});
    // The orientation is compared with case: "vertical" alone gives the vertical slider, and both
    // "horizontal" and "Vertical" give the horizontal one. The attribute must still be present,
    // since its removal leaves a CView.
    const Attributes slider = with(kPlace, {{"control-tag", "X"}, {"bitmap", "track"}, {"handle-bitmap", "handle"},
                                            {"orientation", "vertical"}});
    // The tag Level is parameter 9 in the expected strings. The analog rows take H and Z from the
    // view name and N from "num-led", so "AnalogMeterView_H20.5_Z4" with 5.5 gives H=20.5, Z=4 and
    // N=5.5. A name without H and Z gives 0 for both.
    const Attributes meter = with(kPlace, {{"control-tag", "Level"}, {"bitmap", "on"}, {"off-bitmap", "off"},
                                           {"num-led", "10"}});
    // A row with this list builds seven editors: the full node, then one for each of the six
    // attributes left out.
    const std::vector<std::string> knobNeeds{"size", "origin", "control-tag", "bitmap", "height-of-one-image",
                                             "sub-pixmaps"};
    const std::vector<std::string> meterNeeds{"size", "origin", "bitmap", "off-bitmap", "num-led", "control-tag"};
    const std::string place = " rect=10,20,50,60";
    // In the order that describe prints: sample rate, attack, release, detect mode and the analog
    // time constant flag. Every meter row ends with it, so the detector settings must not depend
    // on the name being analog or inverted.
    const std::string meterDetector = " detector=20/10/500/2/analog";
    // The pad takes its two tags from its name, X2 and Y3, and keeps -1 as its own; with the
    // markers swapped or one missing no pad is built. The "Unknown" rows show the split between
    // views: knob, slider and meter need a parameter behind the tag and fall back to CView, while
    // the kick button is built with the bare tag 4242. The wave view needs no tag at all and then
    // has -1.
    const Entry entries[] = {
        {with(knob, {{"custom-view-name", "CustomKnobView"}}), knobNeeds,
         "CustomKnobView tag=2" + place + " frames=4x40 registered=CustomKnobView"},
        {with(kPlace, {{"custom-view-name", "TrackPad_X2_Y3"}}), {"size", "origin"}, "CXYPadEx x=2 y=3 tag=-1"},
        {with(kick, {{"custom-view-name", "CustomKickButton"}}), {"size", "origin", "bitmap", "control-tag"},
         "CKickButtonEx tag=2" + place + " mode=1"},
        {with(kick, {{"custom-view-name", "CustomKickButtonDU"}}), {}, "CKickButtonEx tag=2" + place + " mode=0"},
        {with(kick, {{"custom-view-name", "CustomKickButtonU"}}), {}, "CKickButtonEx tag=2" + place + " mode=1"},
        {with(kick, {{"custom-view-name", "CustomKickButtonD"}}), {}, "CKickButtonEx tag=2" + place + " mode=2"},
        {with(text, {{"custom-view-name", "CustomTextButton"}}), {"size", "origin", "control-tag", "title"},
         "TextButtonEx tag=2" + place + " mode=1 title=Go style=0"},
        {with(text, {{"custom-view-name", "CustomTextButtonDU"}}), {}, "TextButtonEx tag=2" + place + " mode=0 title=Go style=0"},
        {with(text, {{"custom-view-name", "CustomTextButtonD"}}), {}, "TextButtonEx tag=2" + place + " mode=2 title=Go style=0"},
        {with(knob, {{"custom-view-name", "KnobSwitchView"}, {"control-tag", "Mode"}}), knobNeeds,
         "CAnimKnobEx tag=8" + place + " switch steps=2"},
        {with(knob, {{"custom-view-name", "UniversalAPIKnob"}}), knobNeeds, "CAnimKnobEx tag=2" + place + " plain steps=1"},
        {with(knob, {{"custom-view-name", "MirroredAPIKnob"}}), knobNeeds,
         "MirroredAnimKnob tag=2" + place + " plain steps=1"},
        {with(slider, {{"custom-view-name", "UniversalAPISlider"}}),
         {"size", "origin", "bitmap", "handle-bitmap", "control-tag", "orientation"}, "CVerticalSliderEx tag=2" + place},
        {with(slider, {{"custom-view-name", "UniversalAPISlider"}, {"orientation", "Vertical"}}), {},
         "CHorizontalSliderEx tag=2" + place},
        {with(slider, {{"custom-view-name", "UniversalAPISlider"}, {"orientation", "horizontal"}}), {},
         "CHorizontalSliderEx tag=2" + place},
        {with(meter, {{"custom-view-name", "InvertedAnalogMeterView_H65_Z52"}, {"num-led", "80"}}), meterNeeds,
         "CVuMeterEx tag=9" + place + " analog inverted leds=80 H=65 Z=52 N=80" + meterDetector},
        {with(meter, {{"custom-view-name", "AnalogMeterView_H20.5_Z4"}, {"num-led", "5.5"}}), {},
         "CVuMeterEx tag=9" + place + " analog leds=5 H=20.5 Z=4 N=5.5" + meterDetector},
        {with(meter, {{"custom-view-name", "AnalogMeterView_Z7_H3"}}), {}, // _Z before _H: H to the end
         "CVuMeterEx tag=9" + place + " analog leds=10 H=3 Z=7 N=10" + meterDetector},
        {with(meter, {{"custom-view-name", "AnalogMeterView"}}), {}, "CVuMeterEx tag=9" + place + " analog leds=10 H=0 Z=0 N=10" + meterDetector},
        {with(meter, {{"custom-view-name", "MeterView"}}), meterNeeds, "CVuMeterEx tag=9" + place + " led leds=10" + meterDetector},
        {with(meter, {{"custom-view-name", "InvertedMeterView"}}), {},
         "CVuMeterEx tag=9" + place + " led inverted leds=10" + meterDetector},
        {with(kPlace, {{"custom-view-name", "CustomWaveView"}, {"control-tag", "X"}}), {"size", "origin"},
         "WaveView tag=2" + place + " registered=CustomWaveView"},
        {with(kPlace, {{"custom-view-name", "CustomWaveView"}}), {}, "WaveView tag=-1" + place + " registered=CustomWaveView"},
        {with(kPlace, {{"custom-view-name", "CustomSpectrumView"}}), {}, "WaveView tag=-1" + place + " registered=CustomSpectrumView"},
        {with(kPlace, {{"custom-view-name", "MyKorvo_DynamicMenu2"}, {"control-tag", "Mode"}}), {"size", "origin"},
         "CustomOptionMenu tag=8" + place + " perColumn=8 registered=MyKorvo_DynamicMenu2"},
        {with(kPlace, {{"custom-view-name", "Korvo_DynamicLabel_Gain"}, {"control-tag", "X"}}), {"size", "origin"},
         // built without a tag; the description's standard attributes give it one afterwards
         "CustomTextLabel tag=2 align=1 registered=Korvo_DynamicLabel_Gain"},
        // Names that build nothing of the framework's.
        {kPlace, {}, "CView"},
        {with(kPlace, {{"custom-view-name", ""}}), {}, "CView"},
        {with(kPlace, {{"custom-view-name", "TrackPad_Y3_X2"}}), {}, "CView"},
        {with(kPlace, {{"custom-view-name", "TrackPad_X2"}}), {}, "CView"},
        {with(kick, {{"custom-view-name", "CustomKickButtonX"}}), {}, "CView"},
        {with(kPlace, {{"custom-view-name", "SomethingElse"}}), {}, "CView"},
        // A tag no parameter has: no view where the parameter is needed, a button all the same.
        {with(knob, {{"custom-view-name", "CustomKnobView"}, {"control-tag", "Unknown"}}), {}, "CView"},
        {with(slider, {{"custom-view-name", "UniversalAPISlider"}, {"control-tag", "Unknown"}}), {}, "CView"},
        {with(knob, {{"custom-view-name", "KnobSwitchView"}, {"control-tag", "NoSuchName"}}), {}, "CView"},
        {with(meter, {{"custom-view-name", "MeterView"}, {"control-tag", "Unknown"}}), {}, "CView"},
        {with(kick, {{"custom-view-name", "CustomKickButton"}, {"control-tag", "Unknown"}}), {},
         "CKickButtonEx tag=4242" + place + " mode=1"},
        // A size without a comma: a zero-sized view at the node's origin.
        {{{"custom-view-name", "CustomWaveView"}, {"origin", "10, 20"}, {"size", "100"}}, {},
         "WaveView tag=-1 rect=10,20,10,20 registered=CustomWaveView"},
    };
    for (const Entry& e : entries) {
        // A label for failure messages. The row made of kPlace alone has no view name, and at()
        // would throw for it without the count check.
        const std::string name = e.attributes.count("custom-view-name") ? e.attributes.at("custom-view-name") : "(none)";
        // Each call opens an editor of its own in its own folder, so no view or message is carried
        // over from one row to the next.
        EXPECT_EQ(build(e.attributes), e.expected) << name;
        for (const std::string& missing : e.required) {
            Attributes without = e.attributes;
            without.erase(missing);
            // The whole string has to match, so this also rules out a registration message for a
            // view that was not built: describe would append " registered=" to it.
            EXPECT_EQ(build(without), "CView") << name << " without " << missing;
        }
    }
}

TEST(ViewFactory, ReadsNumbersAsTheCLibraryDoes)
{
    using namespace ViewNodeValues;
    // Reading stops at the first character that does not belong to a whole number, so 12.7 becomes
    // 12, and the blank after the comma is skipped.
    EXPECT_EQ(pairOf("12.7, 30"), CPoint(12, 30));
    // Without a comma both halves are 0, not just the second. This is why the table's wave view
    // with the size "100" comes out with no extent at its origin.
    EXPECT_EQ(pairOf("100"), CPoint(0, 0));
    EXPECT_EQ(pairOf("abc, -4"), CPoint(0, -4));
    // A number beyond 32 bits ends at the largest int32_t instead of wrapping round.
    EXPECT_EQ(pairOf("99999999999, 1"), CPoint(2147483647, 1));
    // The second pair is a size, not a corner: 5 + 10 is 15 and 6 + 20 is 26.
    EXPECT_EQ(rectOf("5, 6", "10, 20"), CRect(5, 6, 15, 26));
    EXPECT_EQ(integerOf("7 frames"), 7);
    EXPECT_EQ(integerOf(""), 0);
    // The exponent is read as part of the number, 2.5 times ten, and the x after it ends the
    // reading.
    EXPECT_EQ(decimalOf("2.5e1x"), 25.0);
    // Text that does not start with a number gives 0 and no error, so a mistyped attribute cannot
    // be told from a real 0 by its value.
    EXPECT_EQ(decimalOf("x2"), 0.0);
    bool xFirst = false;
    // Starting values that no successful reading below leaves behind, so an output that was not
    // written would be noticed.
    int32_t x = -1, y = -1;
    EXPECT_TRUE(padTagsOf("TrackPad_X12_Y131077", xFirst, x, y));
    EXPECT_TRUE(xFirst);
    EXPECT_EQ(x, 12);
    // Larger than 16 bits can hold, so pad tags have to keep their full 32-bit range from the name
    // to the view.
    EXPECT_EQ(y, 131077);
    // The two markers are enough for a pad; what follows them need not be a number. Both tags then
    // become 0, replacing the 12 and 131077 of the call before.
    EXPECT_TRUE(padTagsOf("TrackPad_Xa_Y", xFirst, x, y));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    // A name without the X marker is refused, which is what turns such a table row into a CView.
    EXPECT_FALSE(padTagsOf("TrackPad_Y3", xFirst, x, y));
    const AnalogFrames f = analogFramesOf("InvertedAnalogMeterView_H65_Z52");
    EXPECT_EQ(f.frameHeight, 65);
    EXPECT_EQ(f.restFrame, 52);
    EXPECT_EQ(analogFramesOf("AnalogMeterView_H40").frameHeight, 40);
    // A missing Z part leaves the rest frame at 0 and does not disturb the height, which is then
    // read to the end of the name.
    EXPECT_EQ(analogFramesOf("AnalogMeterView_H40").restFrame, 0);
}

TEST(ViewFactory, BitmapsAreTheStemWithPngAndOnlyTheControlKeepsThem)
{
    OpenedGUI opened(testing::testDescription(nodeXml(with(
                         kPlace, {{"custom-view-name", "UniversalAPIKnob"}, {"control-tag", "X"}, {"bitmap", "knob"},
                                  {"height-of-one-image", "40"}, {"sub-pixmaps", "4"}}))),
                     false);
    writeArt(opened.folder);
    opened.gui = std::make_unique<PluginGUI>(opened.folder.file("editor.uidesc").c_str());
    ASSERT_TRUE(opened.open());
    auto* knob = opened.view<CAnimKnobEx>();
    ASSERT_NE(knob, nullptr);
    ASSERT_NE(knob->getBackground(), nullptr);
    // The background is the whole strip, four frames of 40 pixels, not a single frame.
    EXPECT_EQ(knob->getBackground()->getHeight(), 160);
    // The knob holds the one reference left. A count of 2 would mean that the factory had kept its
    // own after handing the bitmap over, and the bitmap would then outlive its control.
    EXPECT_EQ(knob->getBackground()->getNbReference(), 1);
    // Bound like any control of the tag, with the parameter's default.
    EXPECT_NE(opened.gui->getControlUpdateReceiver(2), nullptr);
    // The default is normalised, so 0.5 is the middle of the parameter's range.
    EXPECT_FLOAT_EQ(knob->getDefaultValue(), 0.5f);
}

TEST(ViewFactory, SubControllersAndTheLinkGroupTheyBuild)
{
    // The description does not exist and is not opened here: choosing a sub-controller depends on
    // the name alone.
    PluginGUI gui("/nonexistent.uidesc");
    EXPECT_EQ(gui.createSubController("Other", nullptr), nullptr);
    // A null name has to be handled like an unknown one, without being read as a string.
    EXPECT_EQ(gui.createSubController(nullptr, nullptr), nullptr);
    // The class name is found inside a longer name, so the prefix "My" does not matter.
    IController* sub = gui.createSubController("MyKnobLinkController", nullptr);
    EXPECT_NE(dynamic_cast<KnobLinkController*>(sub), nullptr);
    // No view has taken the controller over, so the caller owns it and has to delete it.
    delete sub;

    // Built from a description: the group's knobs come from the factory through the
    // sub-controller and are bound by the GUI controller; the switch links them.
    const Attributes knob = {{"custom-view-name", "UniversalAPIKnob"}, {"bitmap", "knob"},
                             {"height-of-one-image", "40"}, {"sub-pixmaps", "4"}, {"size", "40, 40"}};
    // The mouse positions below depend on this layout: the X knob covers 0 to 40 both ways, the Y
    // knob starts at 50 across, and the switch lies at 0 to 60 across and 60 to 80 down.
    std::string group = "<view class=\"CViewContainer\" origin=\"0, 0\" size=\"200, 100\" sub-controller=\"KnobLinkController\">" +
                        nodeXml(with(knob, {{"origin", "0, 0"}, {"control-tag", "X"}})) +
                        nodeXml(with(knob, {{"origin", "50, 0"}, {"control-tag", "Y"}})) +
                        "<view class=\"CTextButton\" origin=\"0, 60\" size=\"60, 20\" title=\"Link\" "
                        "kick-style=\"false\" control-tag=\"Bypass\"/></view>";
    OpenedGUI opened(testing::testDescription(group, "400, 200",
                                              "<custom><attributes name=\"Settings\" KnobAction=\"2\"/></custom>"),
                     false);
    writeArt(opened.folder);
    // Replaced after writeArt for the same reason as in build: the knobs need their strip when the
    // description is opened.
    opened.gui = std::make_unique<PluginGUI>(opened.folder.file("editor.uidesc").c_str());
    ASSERT_TRUE(opened.open());
    // The index follows the order of the nodes in the group, so 0 is the knob of X and 1 that of
    // Y.
    auto* x = opened.view<CAnimKnobEx>(0);
    auto* y = opened.view<CAnimKnobEx>(1);
    ASSERT_TRUE(x && y);
    // Inside the group a knob reports to the sub-controller and not to the GUI, which is how a
    // movement of one knob can be passed to the other.
    EXPECT_NE(dynamic_cast<KnobLinkController*>(x->getListener()), nullptr);
    EXPECT_NE(opened.gui->getControlUpdateReceiver(3), nullptr); // bound through the sub-controller
    // The link is off after opening, so the single click below turns it on and not off.
    EXPECT_FALSE(dynamic_cast<KnobLinkController*>(x->getListener())->isLinkOn());
    opened.click(CPoint(30, 70)); // link on
    // The click on the switch may send changes of its own; clearing leaves those of the drag to be
    // counted.
    opened.core.guiChanges.clear();
    opened.press(CPoint(20, 20));
    // Twenty pixels upwards from the middle of the X knob, which takes it from 0.5 to 0.6.
    opened.move(CPoint(20, 0)); // +0.1
    opened.release(CPoint(20, 0));
    // The Y knob was never touched by the mouse, so its 0.6 can only have come through the link.
    EXPECT_NEAR(y->getValueNormalized(), 0.6f, 1e-6);
    // The linked knob reaches the plug-in first, then the moved one: Y and X at 0.8 m.
    ASSERT_EQ(opened.core.guiChanges.size(), 2u);
    EXPECT_EQ(opened.core.guiChanges[0].first, 3);
    // The plug-in gets the plain value and not the normalised one: 0.6 over -4 to 4 m is 0.8.
    EXPECT_NEAR(opened.core.guiChanges[0].second, 0.8, 1e-5);
    EXPECT_EQ(opened.core.guiChanges[1].first, 2);
}

} // namespace
} // namespace VSTGUI
