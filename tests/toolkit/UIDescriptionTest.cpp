// UIDescription: the fixture file with every element, building views through a controller (tag
// resolution, listeners, creation order, sub-controllers) and a table of broken files.
#include "ToolkitTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

namespace VSTGUI {
namespace {

using testing::ScratchFolder;

// The folder macro must be a string without a slash at its end: the slash is added here, and the
// fixture test compares the macro itself with getFolder().
const std::string kFixture = std::string(VELMORA_TOOLKIT_FIXTURES) + "/editor.uidesc";

// Drops the result of parse(), so a test that depends on success has to ask isParsed() or check
// what it gets. The path given is complete, not relative to a resource folder.
SharedPointer<UIDescription> parsed(const std::string& path)
{
    auto description = makeOwned<UIDescription>(CResourceDescription(path));
    description->parse();
    return description;
}

// Walks the tree depth first with a parent ahead of its children, so the result is in the order of
// the file and tests may index it. The root counts too: for CViewContainer, [0] is the template's
// own view. Classes derived from T match as well, which is how CControl collects the controls of
// different classes. A null root gives an empty list.
template <class T>
std::vector<T*> viewsOfType(CView* root)
{
    std::vector<T*> found;
    if (auto* match = dynamic_cast<T*>(root))
        found.push_back(match);
    // A container that matched is searched as well, so nested matches are found.
    if (auto* container = dynamic_cast<CViewContainer*>(root))
        for (uint32_t i = 0; i < container->getNbViews(); ++i)
            for (T* inner : viewsOfType<T>(container->getView(i)))
                found.push_back(inner);
    return found;
}

// Records the building calls it sees and, at each tag change, what the control looked like then.
class RecordingController : public IController {
public:
    // A controller without a parent writes to its own log, a sub-controller to that of its parent.
    // All calls thus end up in one list, in the order in which they happened. The reference is
    // bound after ownLog is constructed, because ownLog is declared before log. A sub-controller
    // must not outlive its parent; the tests declare the controller before the view tree, so the
    // tree goes first.
    explicit RecordingController(std::string name = "main", RecordingController* parent = nullptr)
        : name(std::move(name)), log(parent ? parent->log : ownLog)
    {
    }
    void valueChanged(CControl*) override {}
    // Notes the listener and the maximum as they are at the moment the tag changes. A builder that
    // set them after the tag would leave a different line in the log.
    void controlTagDidChange(CControl* control) override
    {
        log.push_back(name + " tag " + std::to_string(control->getTag()) +
                      (control->getListener() == this ? " (listener set)" : "") + " max " +
                      std::to_string(static_cast<int>(control->getMax())));
    }
    // Logs the custom view name if the file gives one, else the class, else "?". Null means that
    // the controller makes no view of its own, and the description goes on to build one from the
    // class.
    CView* createView(const UIAttributes& attributes, const IUIDescription*) override
    {
        const std::string* viewName = attributes.getAttributeValue(IUIDescription::kCustomViewName);
        const std::string* className = attributes.getAttributeValue("class");
        log.push_back(name + " create " + (viewName ? *viewName : (className ? *className : "?")));
        // The rectangle of 1 by 1 is a stopgap: a size found on the pad later must have come from
        // the attributes of the file.
        if (viewName && *viewName == "TrackPad_X2_Y3") {
            // The caller receives the new view; customPad is kept beside it to compare pointers
            // and to read the attributes, and it does not own the pad.
            customPad = new CXYPad(CRect(0, 0, 1, 1));
            return customPad;
        }
        return nullptr;
    }
    // Gives the view back unchanged, so verifying leaves nothing but a line in the log.
    CView* verifyView(CView* view, const UIAttributes& attributes, const IUIDescription*) override
    {
        const std::string* className = attributes.getAttributeValue("class");
        log.push_back(name + " verify " + (className ? *className : "?"));
        return view;
    }
    // Returns a new controller on each call and logs the requested name under the controller that
    // was asked. The new one is called "sub" whatever that name is, which keeps the expected lines
    // short.
    IController* createSubController(const char* subName, const IUIDescription*) override
    {
        log.push_back(name + " sub-controller " + subName);
        return new RecordingController("sub", this);
    }

    std::string name;
    std::vector<std::string> ownLog;
    std::vector<std::string>& log;
    CXYPad* customPad{nullptr};
};

TEST(UIDescription, FixtureResourcesAreRead)
{
    auto description = parsed(kFixture);
    ASSERT_TRUE(description->isParsed()) << description->getParseError();
    EXPECT_EQ(description->getFolder(), VELMORA_TOOLKIT_FIXTURES) << "the file's folder serves the bundle's resources";
    EXPECT_EQ(getResourceFolder(), "") << "only while the description builds";

    CColor color;
    ASSERT_TRUE(description->getColor("panel", color));
    // The eight digits are red, green, blue and alpha, in this order.
    EXPECT_EQ(color, CColor(0x20, 0x28, 0x30, 0xff));
    ASSERT_TRUE(description->getColor("accent", color));
    EXPECT_EQ(color, CColor(0xff, 0xa0, 0x00, 0xff)) << "#rrggbb is opaque";
    // A literal is accepted where a name is expected, without an entry in the file.
    EXPECT_TRUE(description->getColor("#01020304", color));
    EXPECT_EQ(color, CColor(1, 2, 3, 4));
    // Neither a registered name nor a literal, so the call reports failure instead of a made-up
    // colour.
    EXPECT_FALSE(description->getColor("nonsense", color));

    CFontDesc* font = description->getFont("title");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->getName(), "DejaVu Serif");
    EXPECT_EQ(font->getSize(), 14);
    EXPECT_EQ(font->getStyle(), kItalicFace);
    // Read straight through the pointer: the label font has to exist in the fixture.
    EXPECT_EQ(description->getFont("label")->getStyle(), kBoldFace);

    CGradient* gradient = description->getGradient("button");
    ASSERT_NE(gradient, nullptr);
    ASSERT_EQ(gradient->getColorStops().size(), 2u);
    // The last stop is the one that refers to the accent colour by its name.
    EXPECT_EQ(gradient->getColorStops().rbegin()->second, CColor(0xff, 0xa0, 0x00)) << "a stop may name a colour";

    // A strip of five frames, each 40 by 40, as the knob in the template uses it.
    EXPECT_EQ(description->getBitmap("knob")->getSize(), CPoint(40, 200));
    // An unknown name gives null. This differs from a known name whose file is missing, which
    // gives an empty bitmap.
    EXPECT_EQ(description->getBitmap("nope"), nullptr);

    EXPECT_EQ(description->getTagForName("NFC"), 6);
    // The letters are the bytes 6d, 65, 74 and 72, put together from left to right.
    EXPECT_EQ(description->getTagForName("Meter"), 0x6d657472) << "'metr', first character most significant";
    EXPECT_EQ(description->getTagForName("Unknown"), -1);

    const UIAttributes* settings = description->getCustomAttributes("Settings");
    ASSERT_NE(settings, nullptr);
    int32_t knobAction = 0;
    EXPECT_TRUE(settings->getIntegerAttribute("KnobAction", knobAction));
    EXPECT_EQ(knobAction, 2);
    // The order of these three calls matters. Asking with false first shows that looking does not
    // create anything; true then makes the entry, and the last call finds it.
    EXPECT_EQ(description->getCustomAttributes("Other", false), nullptr);
    EXPECT_NE(description->getCustomAttributes("Other", true), nullptr);
    EXPECT_NE(description->getCustomAttributes("Other"), nullptr) << "made on request, kept";

    const UIAttributes* editor = description->getViewAttributes("Editor");
    ASSERT_NE(editor, nullptr);
    CPoint size;
    EXPECT_TRUE(editor->getPointAttribute("size", size));
    EXPECT_EQ(size, CPoint(400, 200));
    // The names come in a fixed order, so the two vectors can be compared directly.
    EXPECT_EQ(description->getTemplateNames(), (std::vector<std::string>{"Editor", "Small"}));
}

TEST(UIDescription, BuildsTheTemplateWithTheStandardAttributes)
{
    auto description = parsed(kFixture);
    RecordingController controller;
    // createView hands a reference to the caller. adopt takes it over without adding one, so the
    // tree is released when root goes out of scope.
    auto root = SharedPointer<CView>::adopt(description->createView("Editor", &controller));
    ASSERT_NE(root, nullptr);
    auto* container = dynamic_cast<CViewContainer*>(root.get());
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->getViewSize(), CRect(0, 0, 400, 200));
    EXPECT_EQ(container->getBackgroundColor(), CColor(0x20, 0x28, 0x30));
    // Direct children only: the group at index 10 counts as one, and its two views are not
    // included.
    EXPECT_EQ(container->getNbViews(), 11u);

    auto* label = dynamic_cast<CTextLabel*>(container->getView(0));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getText(), "Velmora");
    EXPECT_EQ(label->getHoriAlign(), kLeftText);
    EXPECT_TRUE(label->getTransparency());
    EXPECT_EQ(label->getTextInset(), CPoint(2, 0));
    EXPECT_EQ(label->getFont()->getName(), "DejaVu Serif");

    auto* knob = dynamic_cast<CAnimKnob*>(container->getView(1));
    ASSERT_NE(knob, nullptr);
    // An origin of (10, 30) and a size of 40 by 40 give this rectangle; getViewSize returns edges,
    // not a width and height.
    EXPECT_EQ(knob->getViewSize(), CRect(10, 30, 50, 70));
    EXPECT_EQ(knob->getNumSubPixmaps(), 5);
    // The bitmap is 200 high and has 5 frames, so one frame is 40.
    EXPECT_EQ(knob->getHeightOfOneImage(), 40);
    EXPECT_EQ(knob->getMax(), 4);
    EXPECT_EQ(knob->getDefaultValue(), 1);
    EXPECT_EQ(knob->getTooltipText(), "Near-field distance");
    EXPECT_EQ(knob->getBackground()->getHeight(), 200);

    auto* vertical = dynamic_cast<CVerticalSlider*>(container->getView(2));
    ASSERT_NE(vertical, nullptr) << "class CSlider with orientation vertical";
    // The style joins two flags, the orientation and the end at which the minimum sits.
    EXPECT_EQ(vertical->getStyle(), kVertical | kBottom);
    EXPECT_NE(vertical->getHandle(), nullptr);
    auto* horizontal = dynamic_cast<CHorizontalSlider*>(container->getView(3));
    ASSERT_NE(horizontal, nullptr);
    EXPECT_EQ(horizontal->getStyle(), kHorizontal | kRight) << "reversed";
    EXPECT_FLOAT_EQ(horizontal->getWheelInc(), 0.05f);

    auto* kick = dynamic_cast<CKickButton*>(container->getView(4));
    ASSERT_NE(kick, nullptr);
    // No attribute gives this height; it is worked out from the two values named in the message.
    EXPECT_EQ(kick->getHeightOfOneImage(), 20) << "from the bitmap and sub-pixmaps";
    auto* button = dynamic_cast<CTextButton*>(container->getView(5));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getTitle(), "Write");
    EXPECT_EQ(button->getStyle(), CTextButton::kKickStyle);
    EXPECT_EQ(button->getRoundRadius(), 4);
    // Compares pointers: the button uses the description's own gradient object, not an equal one.
    EXPECT_EQ(button->getGradient(), description->getGradient("button"));

    auto* menu = dynamic_cast<COptionMenu*>(container->getView(6));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getFrameColor(), CColor(0xff, 0xa0, 0x00));
    auto* edit = dynamic_cast<CTextEdit*>(container->getView(7));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->getHoriAlign(), kRightText);

    auto* meter = dynamic_cast<CVuMeter*>(container->getView(8));
    ASSERT_NE(meter, nullptr);
    EXPECT_EQ(meter->getNbLed(), 10);
    EXPECT_FLOAT_EQ(meter->getDecreaseStepValue(), 0.2f);
    EXPECT_NE(meter->getOffBitmap(), nullptr);

    // The pad came from the controller; the standard attributes of its class still apply.
    ASSERT_EQ(container->getView(9), controller.customPad);
    // The controller made the pad 1 by 1, so this rectangle shows that the size from the file was
    // applied to a view the description did not create itself.
    EXPECT_EQ(controller.customPad->getViewSize(), CRect(250, 40, 390, 180));
    EXPECT_EQ(controller.customPad->getRoundRectRadius(), 12);
    EXPECT_EQ(controller.customPad->getBackColor(), CColor(0x10, 0x10, 0x10));

    auto* group = dynamic_cast<CViewContainer*>(container->getView(10));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->getNbViews(), 2u);
    // A sub-controller has to live as long as the controls that report to it, and hanging it on
    // their container ties the two lifetimes together.
    EXPECT_NE(group->getSubController(), nullptr) << "the container owns its sub-controller";
}

TEST(UIDescription, TagsAndListenersComeFromTheControlTagsThroughTheController)
{
    auto description = parsed(kFixture);
    RecordingController controller;
    auto root = SharedPointer<CView>::adopt(description->createView("Editor", &controller));
    ASSERT_NE(root, nullptr);
    std::map<int32_t, int> tags;
    // Counts how many controls carry each tag; -1 means that a control has none and is left out.
    for (CControl* control : viewsOfType<CControl>(root)) {
        if (control->getTag() == -1)
            continue;
        ++tags[control->getTag()];
    }
    // Tags 2 and 3 appear twice because two controls each share them. A tag resolved wrongly would
    // change a count or add a key.
    EXPECT_EQ(tags, (std::map<int32_t, int>{
                        {2, 2}, {3, 2}, {6, 1}, {0x6d657472, 1}, {131073, 1}, {131076, 1}, {131077, 1}}));
    // Depth first, [0] is the knob at the top level and [1] the one inside the group.
    auto* knob = viewsOfType<CAnimKnob>(root)[0];
    EXPECT_EQ(knob->getListener(), &controller);
    // The group's knob listens to the sub-controller that built it.
    auto* linkedKnob = viewsOfType<CAnimKnob>(root)[1];
    // Container [0] is the template's root and [1] the group, the one that owns the
    // sub-controller.
    EXPECT_EQ(linkedKnob->getListener(), viewsOfType<CViewContainer>(root)[1]->getSubController());
    // The tag is set last: listener and range are in place when the controller hears of it.
    EXPECT_NE(std::find(controller.log.begin(), controller.log.end(), "main tag 6 (listener set) max 4"),
              controller.log.end());

    // Without a controller the registered numbers stand and nobody listens.
    auto plain = SharedPointer<CView>::adopt(description->createView("Editor", nullptr));
    // Same template, same description, second build: creating views does not use the description
    // up.
    auto* plainKnob = viewsOfType<CAnimKnob>(plain)[0];
    EXPECT_EQ(plainKnob->getTag(), 6);
    EXPECT_EQ(plainKnob->getListener(), nullptr);
}

TEST(UIDescription, ControllerRenamesTags)
{
    // Changes one tag on its way from the file to the control. The method gets the name and the
    // registered number, and what it returns is what the control receives, so 6 becomes 600 for
    // "NFC" while the others pass through.
    class Renaming : public IController {
    public:
        void valueChanged(CControl*) override {}
        int32_t getTagForName(const char* name, int32_t registered) const override
        {
            return std::string(name) == "NFC" ? 600 : registered;
        }
    } controller;
    auto description = parsed(kFixture);
    auto root = SharedPointer<CView>::adopt(description->createView("Editor", &controller));
    EXPECT_EQ(viewsOfType<CAnimKnob>(root)[0]->getTag(), 600);
    // A name the controller does not treat specially keeps its registered number.
    EXPECT_EQ(viewsOfType<CVuMeter>(root)[0]->getTag(), 0x6d657472);
}

TEST(UIDescription, CreationOrderThroughTheControllers)
{
    auto description = parsed(kFixture);
    RecordingController controller;
    auto root = SharedPointer<CView>::adopt(description->createView("Editor", &controller));
    std::vector<std::string> building;
    // Tag changes also go to the log, but they are a matter of another test; dropping them leaves
    // the create, verify and sub-controller lines.
    for (const auto& line : controller.log)
        if (line.find(" tag ") == std::string::npos)
            building.push_back(line);
    // Each view is created and verified before the next one begins, and a container is verified
    // before its children are made. The sub-controller is requested after the group's own verify,
    // so the group still belongs to "main" and just its children go to "sub". The slider is logged
    // as CSlider, the name in the file, although a CVerticalSlider is built; the pad is logged
    // under its custom name first and under its class afterwards.
    const std::vector<std::string> expected = {
        "main create CViewContainer", "main verify CViewContainer",
        "main create CTextLabel", "main verify CTextLabel",
        "main create CAnimKnob", "main verify CAnimKnob",
        "main create CSlider", "main verify CSlider",
        "main create CHorizontalSlider", "main verify CHorizontalSlider",
        "main create CKickButton", "main verify CKickButton",
        "main create CTextButton", "main verify CTextButton",
        "main create COptionMenu", "main verify COptionMenu",
        "main create CTextEdit", "main verify CTextEdit",
        "main create CVuMeter", "main verify CVuMeter",
        "main create TrackPad_X2_Y3", "main verify CXYPad",
        "main create CViewContainer", "main verify CViewContainer", "main sub-controller KnobLink",
        "sub create CAnimKnob", "sub verify CAnimKnob",
        "sub create CTextButton", "sub verify CTextButton",
    };
    EXPECT_EQ(building, expected);
}

TEST(UIDescription, TheWholeEditorRendersAtZoom)
{
    auto description = parsed(kFixture);
    auto root = SharedPointer<CView>::adopt(description->createView("Editor", nullptr));
    // Points given to pixelAt stay in frame coordinates, so the numbers match the rectangles of
    // the template although the frame is drawn half as large again.
    testing::OffscreenEditor editor(400, 200, 1.5);
    // addView takes over a reference. root keeps its own, so one more is added here; without it
    // the frame and the smart pointer would release the same one.
    root->remember();
    editor.frame->addView(root);
    EXPECT_EQ(editor.pixelAt(CPoint(395, 5)), CColor(0x20, 0x28, 0x30)) << "panel";
    // The middle of the knob, which covers 10..50 by 30..70.
    EXPECT_EQ(editor.pixelAt(CPoint(30, 50)), CColor(0, 255, 128)) << "knob frame 0";
    EXPECT_EQ(editor.pixelAt(CPoint(230, 135)), CColor(60, 0, 0)) << "meter at 0: all off";
    EXPECT_EQ(editor.pixelAt(CPoint(70, 90)), CColor(250, 200, 0)) << "slider handle: 0 is the middle of -4..4";
}

TEST(UIDescription, EveryCutOfTheFixtureFailsToParse)
{
    const std::string fixture = testing::readFile(kFixture);
    ScratchFolder scratch;
    // Spreads about a hundred cuts over the file. The lower limit of 1 keeps the loop moving if
    // the fixture is shorter than 97 bytes, where the division gives 0.
    const size_t step = std::max<size_t>(1, fixture.size() / 97);
    // The first cut is an empty file. The loop stops 30 bytes before the end because the closing
    // tag has 24 characters: a cut further on might lose nothing but a line end and leave a
    // complete file.
    for (size_t cut = 0; cut + 30 < fixture.size(); cut += step) {
        scratch.write("cut.uidesc", fixture.substr(0, cut));
        auto description = makeOwned<UIDescription>(CResourceDescription(scratch.file("cut.uidesc")));
        EXPECT_FALSE(description->parse()) << "cut at byte " << cut;
    }
}

// A broken or odd file must parse to false, or parse and build without harm.
TEST(UIDescription, BrokenFilesParseOrBuildSafely)
{
    const std::string fixture = testing::readFile(kFixture);
    const std::string head = "<vstgui-ui-description version=\"1\">";
    const std::string tail = "</vstgui-ui-description>";
    // Well-formed XML with 300 containers inside each other, so the depth alone is the reason to
    // refuse it.
    std::string deep = head + "<template name=\"T\" class=\"CViewContainer\" size=\"10, 10\">";
    for (int i = 0; i < 300; ++i)
        deep += "<view class=\"CViewContainer\">";
    for (int i = 0; i < 300; ++i)
        deep += "</view>";
    deep += "</template>" + tail;
    // parses says whether the file is accepted. builds has a meaning just for accepted files and
    // says whether createView gives a view: a file can be read without error and still hold a
    // template that cannot be built.
    struct Case {
        const char* name;
        std::string content;
        bool parses;
        const char* templateName; // built (and drawn) when parsing succeeds; null: none
        bool builds;
    };
    // The checks after the loop fetch two entries by position, 11 for the bad numbers and 12 for
    // the missing bitmaps. A new case belongs behind those, or the two indexes must be adapted.
    // The binary case gives its length of 11, as the string would otherwise end at the first null
    // byte.
    const Case cases[] = {
        {"empty file", "", false, nullptr, false},
        {"not XML", "hello, world", false, nullptr, false},
        {"binary", std::string("\x89PNG\r\n\x1a\n\0\0\xff", 11), false, nullptr, false},
        {"truncated", fixture.substr(0, fixture.size() / 2), false, nullptr, false},
        {"wrong root", "<ui-description version=\"1\"/>", false, nullptr, false},
        {"wrong version", "<vstgui-ui-description version=\"2\"/>", false, nullptr, false},
        {"no version", "<vstgui-ui-description/>", false, nullptr, false},
        {"nested too deeply", deep, false, nullptr, false},
        {"unknown class is skipped with its children",
         head + "<template name=\"T\" class=\"CViewContainer\" size=\"50, 50\">"
                "<view class=\"NoSuchView\" size=\"5, 5\"><view class=\"CView\" size=\"1, 1\"/></view>"
                "<view class=\"CView\" size=\"5, 5\"/></template>" + tail,
         true, "T", true},
        {"unknown class at the root", head + "<template name=\"T\" class=\"Nope\"/>" + tail, true, "T", false},
        {"no class at all", head + "<template name=\"T\" size=\"5, 5\"/>" + tail, true, "T", false},
        {"bad numbers",
         head + "<colors><color name=\"c\" rgba=\"#12345\"/><color name=\"d\" rgba=\"#zzzzzz\"/></colors>"
                "<control-tags><control-tag name=\"t\" tag=\"12x\"/><control-tag name=\"u\" tag=\"'ab'\"/>"
                "<control-tag name=\"v\" tag=\"99999999999\"/></control-tags>"
                "<fonts><font name=\"f\" size=\"huge\"/></fonts>"
                "<template name=\"T\" class=\"CViewContainer\" size=\"abc, 5\" background-color=\"c\">"
                "<view class=\"CAnimKnob\" origin=\"1\" size=\"nan, inf\" control-tag=\"t\" min-value=\"x\""
                " sub-pixmaps=\"-3\" height-of-one-image=\"0\" bitmap=\"none\" font=\"f\"/>"
                "<view class=\"CVuMeter\" size=\"10, 10\" num-led=\"1e99\" decrease-step-value=\"--1\"/>"
                "<view class=\"CTextLabel\" size=\"1e300, 1e300\" text-alignment=\"sideways\" title=\"x\"/>"
                "</template>" + tail,
         true, "T", true},
        {"missing bitmaps",
         head + "<bitmaps><bitmap name=\"gone\" path=\"no-such-file.png\"/><bitmap name=\"\" path=\"x.png\"/>"
                "<bitmap name=\"nopath\"/></bitmaps>"
                "<template name=\"T\" class=\"CViewContainer\" size=\"60, 60\" bitmap=\"gone\">"
                "<view class=\"CAnimKnob\" size=\"40, 40\" bitmap=\"gone\" sub-pixmaps=\"5\"/>"
                "<view class=\"CSlider\" size=\"10, 40\" bitmap=\"nopath\" handle-bitmap=\"gone\"/>"
                "<view class=\"CVuMeter\" size=\"10, 40\" bitmap=\"gone\" off-bitmap=\"gone\"/>"
                "</template>" + tail,
         true, "T", true},
        {"duplicate and empty template names",
         head + "<template name=\"T\" class=\"CView\" size=\"1, 1\"/><template name=\"T\" class=\"CViewContainer\"/>"
                "<template class=\"CView\"/><template name=\"\" class=\"CView\"/>" + tail,
         true, "T", true},
        {"a child of a plain view is ignored",
         head + "<template name=\"T\" class=\"CView\" size=\"5, 5\"><view class=\"CView\"/></template>" + tail, true,
         "T", true},
    };
    ScratchFolder scratch;
    for (const auto& c : cases) {
        scratch.write("case.uidesc", c.content);
        auto description = makeOwned<UIDescription>(CResourceDescription(scratch.file("case.uidesc")));
        // A wrong result ends the test here, because the steps below depend on whether the file
        // was accepted.
        ASSERT_EQ(description->parse(), c.parses) << c.name << ": " << description->getParseError();
        if (!c.parses) {
            EXPECT_FALSE(description->getParseError().empty()) << c.name;
            // The truncated fixture may have got as far as the "Editor" template before it failed.
            // A failed parse must not leave a half-read template that can be built.
            EXPECT_EQ(description->createView("Editor", nullptr), nullptr) << c.name;
            continue;
        }
        RecordingController controller;
        auto view = SharedPointer<CView>::adopt(description->createView(c.templateName, &controller));
        // An accepted file may still give null, as with an unknown class at the root.
        EXPECT_EQ(view != nullptr, c.builds) << c.name;
        if (view) {
            // Declared after view, so the editor and its frame go first, while view still holds
            // its reference.
            testing::OffscreenEditor editor(80, 80, 1.5);
            // One reference for the frame, one for view, as in the rendering test.
            view->remember();
            editor.frame->addView(view);
            // No pixel is checked: the point is that odd sizes and empty bitmaps can be drawn
            // without a crash or a hang.
            editor.screen->renderAll();
        }
    }

    // Details of the odd cases.
    scratch.write("odd.uidesc", cases[11].content);
    auto odd = parsed(scratch.file("odd.uidesc"));
    // "12x" begins with digits, but it is refused as a whole and not read as 12.
    EXPECT_EQ(odd->getTagForName("t"), -1) << "a tag that is no number is not registered";
    // A quoted tag of two letters is refused, while 'metr' with four is accepted in the fixture.
    EXPECT_EQ(odd->getTagForName("u"), -1);
    // 99999999999 is more than 32 bits can hold; it is refused rather than wrapped to some other
    // tag.
    EXPECT_EQ(odd->getTagForName("v"), -1) << "out of range";
    CColor color;
    // Five digits after the # are neither rrggbb nor rrggbbaa.
    EXPECT_FALSE(odd->getColor("c", color));
    // "huge" is no number, so the font is still made and has a size of 12.
    EXPECT_EQ(odd->getFont("f")->getSize(), 12);
    auto root = SharedPointer<CView>::adopt(odd->createView("T", nullptr));
    // In "abc, 5" the second half is readable, but a pair counts as a whole, so the height is 0 as
    // well.
    EXPECT_EQ(root->getViewSize(), CRect(0, 0, 0, 0));
    auto* knob = viewsOfType<CAnimKnob>(root)[0];
    // "x" is no number and leaves the minimum at 0.
    EXPECT_EQ(knob->getMin(), 0);
    // -3 frames end as 1, the smallest count a strip can be divided by.
    EXPECT_EQ(knob->getNumSubPixmaps(), 1);
    // The control refers to "t", whose entry was refused above, so it has no tag.
    EXPECT_EQ(knob->getTag(), -1);
    // 1e99 ends as a single LED, not as the 10 that the meter's length of 10 pixels would allow.
    EXPECT_EQ(viewsOfType<CVuMeter>(root)[0]->getNbLed(), 1);

    scratch.write("missing.uidesc", cases[12].content);
    auto missing = parsed(scratch.file("missing.uidesc"));
    // The entry names a file that does not exist. The bitmap object is there all the same, so
    // views can be given it without a check for null.
    ASSERT_NE(missing->getBitmap("gone"), nullptr);
    EXPECT_EQ(missing->getBitmap("gone")->getWidth(), 0) << "a missing file gives a bitmap of size 0";
    // An entry without a path is not registered, so the result is the same as for an unknown name.
    EXPECT_EQ(missing->getBitmap("nopath"), nullptr);

    auto absent = makeOwned<UIDescription>(CResourceDescription(scratch.file("absent.uidesc")));
    EXPECT_FALSE(absent->parse());
    EXPECT_FALSE(makeOwned<UIDescription>(CResourceDescription(7))->parse()) << "an ID names no file";
    // The file is fine here; it is the template's name that is unknown.
    EXPECT_EQ(parsed(kFixture)->createView("NoSuchTemplate", nullptr), nullptr);
}

// Bitmaps named by file while a template is built: what a controller's own views load.
class BitmapLoadingController : public IController {
public:
    void valueChanged(CControl*) override {}
    // Makes a view for elements with a "file" attribute and loads that bitmap on the spot, while
    // the build is running. The template's container has no such attribute, gets null and is built
    // by the description.
    CView* createView(const UIAttributes& attributes, const IUIDescription*) override
    {
        const std::string* file = attributes.getAttributeValue("file");
        if (!file)
            return nullptr;
        // The name goes in as the file gives it, relative or not. Which folder it is looked up in
        // is decided by the description being built.
        loaded.push_back(makeOwned<CBitmap>(CResourceDescription(*file)));
        return new CView(CRect(0, 0, 1, 1));
    }
    // Keeps the bitmaps in the order in which the views are created, so index i belongs to entry i
    // of the paths in the test.
    std::vector<SharedPointer<CBitmap>> loaded;
};

// Each description finds its bitmaps in its own folder, and nowhere else: not beside another
// description, not through an absolute path, "..", or a link that leads out of the folder.
TEST(UIDescription, BitmapsComeFromTheDescriptionsOwnFolderOnly)
{
    ScratchFolder scratch;
    const std::string red = scratch.path() + "/red", blue = scratch.path() + "/blue";
    ASSERT_EQ(mkdir(red.c_str(), 0755), 0);
    ASSERT_EQ(mkdir(blue.c_str(), 0755), 0);
    ASSERT_EQ(mkdir((red + "/art").c_str(), 0755), 0);
    // Each picture has a width of its own: 2 and 3 in red, 4 in blue, 5 outside. The width of a
    // loaded bitmap thus tells which file was read, and 0 means that none was.
    ASSERT_TRUE(testing::writeSolidPng(red + "/knob.png", 2, 2, kRedCColor));
    ASSERT_TRUE(testing::writeSolidPng(red + "/art/deep.png", 3, 3, kRedCColor));
    ASSERT_TRUE(testing::writeSolidPng(blue + "/knob.png", 4, 4, kBlueCColor));
    ASSERT_TRUE(testing::writeSolidPng(scratch.file("outside.png"), 5, 5, kGreenCColor));
    // The link lies in the folder, but its target does not.
    ASSERT_EQ(symlink(scratch.file("outside.png").c_str(), (red + "/escape.png").c_str()), 0);
    // Both the link and its target are inside, so this one has to load.
    ASSERT_EQ(symlink((red + "/knob.png").c_str(), (red + "/alias.png").c_str()), 0);

    // "around" ends at a file inside red, but climbs out of the folder on the way and is refused
    // for that.
    const std::string paths[][2] = {{"knob", "knob.png"},           {"deep", "art/deep.png"},
                                    {"alias", "alias.png"},         {"up", "../outside.png"},
                                    {"absolute", scratch.file("outside.png")}, {"escape", "escape.png"},
                                    {"around", "art/../../red/knob.png"}};
    std::string entries, views;
    // Puts each path into the file twice, as a bitmap entry and as a view for the controller, so
    // both ways to load a bitmap are tested with the same names.
    for (const auto& [name, path] : paths) {
        entries += "<bitmap name=\"" + name + "\" path=\"" + path + "\"/>";
        views += "<view class=\"CView\" file=\"" + path + "\"/>";
    }
    // Both folders get the same text. Whatever differs between the two descriptions can then come
    // from nothing but their folders.
    const std::string content = "<vstgui-ui-description version=\"1\"><bitmaps>" + entries +
                                "</bitmaps><template name=\"T\" class=\"CViewContainer\" size=\"9, 9\">" + views +
                                "</template></vstgui-ui-description>";
    // The stream is a temporary, closed at the end of the statement, so the content is on disk
    // before the file is parsed.
    std::ofstream(red + "/editor.uidesc") << content;
    std::ofstream(blue + "/editor.uidesc") << content;

    // Both are parsed before a bitmap is requested. If the folder were shared state left over from
    // the last parse, red would now find the files of blue.
    auto redDescription = parsed(red + "/editor.uidesc");
    auto blueDescription = parsed(blue + "/editor.uidesc");
    ASSERT_TRUE(redDescription->isParsed());
    ASSERT_TRUE(blueDescription->isParsed());
    EXPECT_EQ(blueDescription->getBitmap("knob")->getWidth(), 4);
    EXPECT_EQ(redDescription->getBitmap("knob")->getWidth(), 2) << "after the other was parsed";
    // 0 stands for a refused path: the bitmap exists but is empty.
    const std::map<std::string, CCoord> redWidths = {{"knob", 2}, {"deep", 3},   {"alias", 2}, {"up", 0},
                                                     {"absolute", 0}, {"escape", 0}, {"around", 0}};
    for (const auto& [name, width] : redWidths)
        EXPECT_EQ(redDescription->getBitmap(name)->getWidth(), width) << name;

    BitmapLoadingController redController, blueController;
    // Blue is built first and red second, the reverse of the parsing order, so a folder left set
    // by either step would show up in the widths.
    auto blueView = SharedPointer<CView>::adopt(blueDescription->createView("T", &blueController));
    auto redView = SharedPointer<CView>::adopt(redDescription->createView("T", &redController));
    // One bitmap per path, refused ones included. The loop below indexes both lists alike and
    // needs this to hold.
    ASSERT_EQ(redController.loaded.size(), std::size(paths));
    ASSERT_EQ(blueController.loaded.size(), std::size(paths));
    for (size_t i = 0; i < std::size(paths); ++i)
        EXPECT_EQ(redController.loaded[i]->getWidth(), redWidths.at(paths[i][0])) << paths[i][1];
    // Index 0 is "knob", 4 pixels wide in blue and 2 in red.
    EXPECT_EQ(blueController.loaded[0]->getWidth(), 4) << "the blue description's own knob";
    EXPECT_EQ(getResourceFolder(), "");
}

// Sizes, radii, widths and counts of a file reach the views bounded to what they can draw, so
// that no number keeps drawing busy (a pad's handle of diameter 1e57 did, inside cairo).
TEST(UIDescription, NumbersOfAFileAreBoundedToWhatTheViewCanUse)
{
    ScratchFolder scratch;
    // Four frames of 10 rows make a strip 20 wide and 40 high; the limits for the knob and the
    // kick button below follow from the 40.
    ASSERT_TRUE(testing::writeStripPng(scratch.file("strip.png"), 20, 10,
                                       {testing::frameColour(0), testing::frameColour(1), testing::frameColour(2),
                                        testing::frameColour(3)}));
    scratch.write("huge.uidesc",
                  "<vstgui-ui-description version=\"1\">"
                  "<bitmaps><bitmap name=\"strip\" path=\"strip.png\"/></bitmaps>"
                  "<fonts><font name=\"big\" size=\"1e57\"/></fonts>"
                  "<template name=\"T\" class=\"CViewContainer\" size=\"200, 100\">"
                  "<view class=\"CXYPad\" origin=\"10, 10\" size=\"80, 60\" round-rect-radius=\"1e57\""
                  " frame-width=\"1e8\" text-inset=\"1e300, -1e300\" back-color=\"#101010ff\" frame-color=\"#ffa000ff\"/>"
                  "<view class=\"CTextButton\" origin=\"100, 10\" size=\"40, 20\" title=\"W\" font=\"big\""
                  " frame-width=\"2147483647\" round-radius=\"1e300\"/>"
                  "<view class=\"CAnimKnob\" origin=\"-1e300, 1e300\" size=\"1e300, -5\" bitmap=\"strip\""
                  " height-of-one-image=\"1e-300\" background-offset=\"1e300, 1e300\"/>"
                  "<view class=\"CKickButton\" origin=\"150, 10\" size=\"20, 10\" bitmap=\"strip\""
                  " sub-pixmaps=\"2147483647\"/>"
                  "<view class=\"CVuMeter\" origin=\"180, 10\" size=\"10, 80\" bitmap=\"strip\""
                  " num-led=\"2147483647\"/>"
                  "</template></vstgui-ui-description>");
    auto description = parsed(scratch.file("huge.uidesc"));
    EXPECT_EQ(description->getFont("big")->getSize(), UIAttributes::kMaxCoordinate);
    // Built without a controller, so the numbers reach the views straight from the attributes.
    auto root = SharedPointer<CView>::adopt(description->createView("T", nullptr));
    ASSERT_TRUE(root);

    auto* pad = viewsOfType<CXYPad>(root)[0];
    // The pad is 80 by 60, so 1e57 comes down to 60.
    EXPECT_EQ(pad->getRoundRectRadius(), 60) << "a handle as large as the pad's shorter side";
    EXPECT_EQ(pad->getHandleDiameter(), 60);
    // Half of the shorter side: at 30 the frame parts from both sides meet in the middle.
    EXPECT_EQ(pad->getFrameWidth(), 30) << "a frame that fills the pad";
    // The sign survives the bounding, so -1e300 becomes the negative limit and not 0.
    EXPECT_EQ(pad->getTextInset(), CPoint(UIAttributes::kMaxCoordinate, -UIAttributes::kMaxCoordinate));
    auto* button = viewsOfType<CTextButton>(root)[0];
    // The button is 40 by 20, and both the frame and the corner radius stop at half its height.
    EXPECT_EQ(button->getFrameWidth(), 10);
    EXPECT_EQ(button->getRoundRadius(), 10);
    auto* knob = viewsOfType<CAnimKnob>(root)[0];
    // The left edge is the negative limit and the width the positive one, which adds up to a right
    // edge of 0. The height of -5 becomes 0, so top and bottom are equal.
    EXPECT_EQ(knob->getViewSize(), CRect(-UIAttributes::kMaxCoordinate, UIAttributes::kMaxCoordinate, 0,
                                         UIAttributes::kMaxCoordinate))
        << "positions within the largest coordinate, sizes not below 0";
    // 1e-300 would round to a height of 0, and the number of frames is a division by this height.
    EXPECT_EQ(knob->getHeightOfOneImage(), 1) << "a frame is at least a pixel high";
    // 40 rows divided by a frame height of 1.
    EXPECT_EQ(knob->getNumSubPixmaps(), 40) << "one frame per row of the bitmap";
    EXPECT_EQ(knob->getBackOffset(), CPoint(UIAttributes::kMaxCoordinate, UIAttributes::kMaxCoordinate));
    auto* kick = viewsOfType<CKickButton>(root)[0];
    // Here the count is the input that is too large: it is cut to the 40 rows of the bitmap, which
    // leaves 1 row for each frame.
    EXPECT_EQ(kick->getNumSubPixmaps(), 40);
    EXPECT_EQ(kick->getHeightOfOneImage(), 1);
    // The meter is 10 by 80, and the longer side limits the count.
    EXPECT_EQ(viewsOfType<CVuMeter>(root)[0]->getNbLed(), 80) << "one LED per pixel of the meter's length";

    // A pad resized after loading still keeps its handle inside.
    pad->setViewSize(CRect(10, 10, 30, 50));
    // The pad is now 20 by 40, so the diameter follows the new shorter side although the radius
    // came from the file while the pad was larger.
    EXPECT_EQ(pad->getHandleDiameter(), 20);

    testing::OffscreenEditor editor(200, 100, 2.0);
    root->remember();
    editor.frame->addView(root);
    // Rendering has to come back in reasonable time; an unbounded radius or count would keep it
    // busy.
    editor.screen->renderAll();
    // The handle shows the colour that the file gives as frame-color.
    EXPECT_EQ(editor.pixelAt(pad->getHandleCenter()), CColor(0xff, 0xa0, 0x00)) << "the handle is drawn";
}

// A bitmap of a description is read from the description's own folder or below it, never from
// outside it, whether by an absolute name, by ".." or through a symbolic link.
TEST(UIDescription, BitmapPathsStayInsideTheDescriptionsFolder)
{
    ScratchFolder scratch;
    const std::string inside = scratch.file("desc");
    // Creates "desc" together with "art" below it, which the files and links that follow need.
    std::filesystem::create_directories(inside + "/art");
    ASSERT_TRUE(testing::writeSolidPng(scratch.file("outside.png"), 4, 4, CColor(255, 0, 0)));
    ASSERT_TRUE(testing::writeSolidPng(inside + "/here.png", 4, 4, CColor(0, 255, 0)));
    ASSERT_TRUE(testing::writeSolidPng(inside + "/art/deep.png", 4, 4, CColor(0, 0, 255)));
    std::filesystem::create_symlink(scratch.file("outside.png"), inside + "/link-out.png");
    std::filesystem::create_symlink(inside + "/here.png", inside + "/art/link-in.png");
    // A link to the parent folder, placed two levels down. Through it a path can leave the folder
    // without a single ".." in its text.
    std::filesystem::create_directory_symlink(scratch.path(), inside + "/art/up");

    // Two rules show in this table. As written, a path must be relative and must not climb above
    // the folder, even if it ends inside again: "art/../here.png" loads, "../desc/here.png" does
    // not. After that, links count by where they end: "art/up/outside.png" leads out and is
    // refused, while "art/up/desc/here.png" goes out through the link, comes back in and loads.
    const struct {
        std::string path;
        bool loads;
    } cases[] = {
        {"here.png", true},
        {"./art/deep.png", true},
        {"art/../here.png", true},
        {"art//deep.png", true},
        {"art/link-in.png", true},
        {"../outside.png", false},
        {"art/../../outside.png", false},
        {"../desc/here.png", false},
        {scratch.file("outside.png"), false},
        {inside + "/here.png", false},
        {"link-out.png", false},
        {"art/up/outside.png", false},
        {"art/up/desc/here.png", true},
    };
    std::string bitmaps;
    // The names b0, b1 and so on tie each entry to its index in the table, so the loop below can
    // ask for them by number.
    for (size_t i = 0; i < std::size(cases); ++i)
        bitmaps += "<bitmap name=\"b" + std::to_string(i) + "\" path=\"" + cases[i].path + "\"/>";
    scratch.write("desc/paths.uidesc",
                  "<vstgui-ui-description version=\"1\"><bitmaps>" + bitmaps + "</bitmaps></vstgui-ui-description>");
    // The file has bitmaps and no template; nothing has to be built to look them up.
    auto description = parsed(inside + "/paths.uidesc");
    for (size_t i = 0; i < std::size(cases); ++i) {
        CBitmap* bitmap = description->getBitmap("b" + std::to_string(i));
        ASSERT_NE(bitmap, nullptr) << "an empty bitmap, as for a missing file";
        // The pictures are 4 pixels wide, inside and outside alike, so a width of 4 means loaded
        // and 0 refused.
        EXPECT_EQ(bitmap->getWidth(), cases[i].loads ? 4 : 0) << cases[i].path;
    }
}

} // namespace
} // namespace VSTGUI
