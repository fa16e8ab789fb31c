// The preset code writer: its text and file names, and the "Preset" switch of an opened editor
// writing through a save dialog that answers a path of the test's choosing.
#include "OpenedGUI.h"
#include "PresetCode.h"
#include "ScaleGUISizes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace VSTGUI::testing {
namespace {

// Compared byte for byte by TextOfAPreset and by the writer tests that read the file back, so its
// values must stay equal to those the controller of PresetGUI holds. A change to one side needs
// the same change to the other.
const std::string kWarm =
    "\tint index = 0;\t/*** declare this once at the top of the presets function, comment out otherwise */\n"
    "\t// --- Plugin Preset: Warm\n"
    "\tPresetInfo* Warm = new PresetInfo(index++, \"Warm\");\n"
    "\tinitPresetParameters(Warm->presetParameters);\n"
    "\tsetPresetParameter(Warm->presetParameters, 2, 1.5);\t// --- X\n"
    "\tsetPresetParameter(Warm->presetParameters, 3, -2);\t// --- Y\n"
    "\tsetPresetParameter(Warm->presetParameters, 6, 0);\t// --- NFC\n"
    "\tsetPresetParameter(Warm->presetParameters, 131077, 3);\t// --- Scale GUI\n"
    "\taddPreset(Warm);\n\n";

TEST(PresetCode, TextOfAPreset)
{
    EXPECT_EQ(PresetCode::presetText("Warm", {{2, 1.5, "X"}, {3, -2, "Y"}, {6, 0, "NFC"}, {131077, 3, "Scale GUI"}}),
              kWarm);
}

TEST(PresetCode, ValuesInSixSignificantDigits)
{
    // The numbers follow the stream's default notation: 123456.7 rounds to six digits, 1e6 would
    // need seven and turns to an exponent, and -0.0001 is the smallest power of ten still written
    // out plainly.
    const std::pair<double, const char*> cases[] = {
        {1.0 / 3, "0.333333"}, {1e6, "1e+06"}, {123456.7, "123457"}, {-0.0001, "-0.0001"}, {2.5e-7, "2.5e-07"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_THAT(PresetCode::presetText("P", {{7, value, "V"}}),
                    ::testing::HasSubstr(std::string("(P->presetParameters, 7, ") + text + ");"))
            << value;
}

TEST(PresetCode, WithoutValuesOnlyTheHeader)
{
    const std::string text = PresetCode::presetText("Empty", {});
    EXPECT_EQ(text.find("setPresetParameter"), std::string::npos);
    // With no values the closing addPreset line is dropped too, so the text ends at the init line.
    EXPECT_EQ(text.find("addPreset"), std::string::npos);
    EXPECT_THAT(text, ::testing::EndsWith("\tinitPresetParameters(Empty->presetParameters);\n"));
}

TEST(PresetCode, NameOfTheFile)
{
    // The name runs from the last slash or backslash to the last dot after it. So "my.preset.txt"
    // keeps its first dot, the dot in "dir.d/plain" cuts nothing, and ".txt" leaves an empty name.
    const std::pair<const char*, const char*> cases[] = {
        {"/home/me/Warm.txt", "Warm"},     {"/home/me/my.preset.txt", "my.preset"},
        {"/home/me/NoDot", "NoDot"},       {"/home/me/.txt", ""},
        {"C:\\presets\\Bright.txt", "Bright"}, {"/a.dir/With Space.txt", "With Space"},
        {"Bare.txt", "Bare"},              {"/home/me/dir.d/plain", "plain"},
    };
    for (const auto& [path, name] : cases)
        EXPECT_EQ(PresetCode::presetNameOfPath(path), name) << path;
}

// A save dialog that answers the test's path at once, or never (a cancel), or cannot ask.
struct ScriptedDialog : ISaveFileDialog {
    enum Answer { kPath, kCancel, kCannotAsk };
    ScriptedDialog(Answer answer, std::string path, std::vector<std::string>* asked)
        : answer(answer), path(std::move(path)), asked(asked)
    {
    }
    bool ask(CFrame* frame, const std::string& title, const std::string& defaultFileName, Chosen chosen) override
    {
        // Recorded before the answer is chosen, so a cancelled or refused request counts as asked
        // as well.
        asked->push_back(title + " | " + defaultFileName + (frame ? " | frame" : ""));
        if (answer == kCannotAsk)
            return false;
        // The callback runs inside ask, so the file is already written when the click returns. For
        // kCancel the request succeeds but the callback is never called.
        if (answer == kPath)
            chosen(path);
        return true;
    }
    void cancel() override {}

    Answer answer;
    std::string path;
    // Not owned: the vector belongs to the fixture or the test, and the dialog touches it only
    // inside ask.
    std::vector<std::string>* asked;
};

// An editor of the product's parameters with a "Preset" switch; the controller holds
// X = 1.5, Y = -2, NFC = 0 and "Scale GUI" at normal.
struct PresetGUI : OpenedGUI {
    explicit PresetGUI(ScriptedDialog::Answer answer, const std::string& name = "Warm.txt")
        : OpenedGUI(testDescription(
                        R"(<view class="CTextButton" origin="10, 10" size="80, 20" control-tag="Preset" kick-style="false"/>)"),
                    false)
    {
        parameters.clear();
        parameters.push_back(std::make_unique<PluginParameter>(2, "X", "m", ctDouble, -4.0, 4.0, 0.0));
        parameters.push_back(std::make_unique<PluginParameter>(3, "Y", "m", ctDouble, -4.0, 4.0, 0.0));
        parameters.push_back(std::make_unique<PluginParameter>(6, "NFC", "m", ctDouble, 0.0, 4.0, 0.0));
        parameters.push_back(std::make_unique<PluginParameter>(
            kScaleGUITag, kScaleGUIName, scaleGUISizeNames(), kScaleGUISizes[kScaleGUINormalIndex].name));
        // Values are normalised: 0.6875 over -4 to 4 is 1.5, 0.25 is -2, and 0.6 over 0 to 5 is 3.
        // The parameters above default X and Y to 0, so 1.5 and -2 in a file prove that the
        // controller was read.
        controller.parameters = {{2, {0.6875, -4.0, 4.0}}, {3, {0.25, -4.0, 4.0}}, {6, {0.0, 0.0, 4.0}},
                                 {kScaleGUITag, {0.6, 0.0, 5.0, 5}}};
        path = folder.file(name);
        gui->setSaveFileDialog(std::make_unique<ScriptedDialog>(answer, path, &asked));
        EXPECT_TRUE(open());
        // Whatever opening the editor recorded is dropped, so the tests see the effects of the
        // click alone.
        core.guiChanges.clear();
        controller.log.clear();
    }
    // The centre of the button, which covers 10 to 90 across and 10 to 30 down.
    void operate() { click(CPoint(50, 20)); }
    bool written() const
    {
        struct stat info;
        return ::stat(path.c_str(), &info) == 0;
    }

    std::string path;
    std::vector<std::string> asked;
};

TEST(PresetWriter, TheSwitchWritesThePresetAndReturnsToZero)
{
    PresetGUI g(ScriptedDialog::kPath);
    g.operate();
    // The suggested name does not reach the file: the preset is called Warm after the path that
    // the dialog answers.
    EXPECT_THAT(g.asked, ::testing::ElementsAre("Save Preset File | Preset_X.txt | frame"));
    EXPECT_EQ(readFile(g.path), kWarm);
    // Without kick style a click leaves the button on, so 0 here means that the writer switched it
    // back.
    EXPECT_EQ(g.view<CTextButton>()->getValue(), 0.f);
    // Nothing of the switch reaches the plug-in.
    EXPECT_TRUE(g.core.guiChanges.empty());
    EXPECT_TRUE(g.controller.log.empty());
}

TEST(PresetWriter, SavingAgainReplacesTheFile)
{
    PresetGUI g(ScriptedDialog::kPath);
    // Longer than the preset text, so a file that was not truncated would show leftover x's at its
    // end.
    g.folder.write("Warm.txt", std::string(4000, 'x'));
    g.operate();
    g.operate();
    EXPECT_EQ(g.asked.size(), 2u);
    EXPECT_EQ(readFile(g.path), kWarm);
}

TEST(PresetWriter, ThePresetIsNamedAfterTheFile)
{
    PresetGUI g(ScriptedDialog::kPath, "my.preset.txt");
    g.operate();
    EXPECT_THAT(readFile(g.path), ::testing::HasSubstr("\tPresetInfo* my.preset = new PresetInfo(index++, \"my.preset\");\n"));
}

TEST(PresetWriter, NothingIsWrittenWithoutAnAnswer)
{
    const std::pair<ScriptedDialog::Answer, const char*> cases[] = {
        {ScriptedDialog::kCancel, "cancelled"},
        {ScriptedDialog::kCannotAsk, "no dialog"},
    };
    for (const auto& [answer, what] : cases) {
        PresetGUI g(answer);
        g.operate();
        // Exactly one request in both cases shows that the click arrived and that the missing file
        // is due to the answer.
        EXPECT_EQ(g.asked.size(), 1u) << what;
        EXPECT_FALSE(g.written()) << what;
        EXPECT_EQ(g.view<CTextButton>()->getValue(), 0.f) << what;
    }
}

TEST(PresetWriter, AnUnwritablePathWritesNothing)
{
    // The folder is not there, and the writer is expected neither to create it nor to leave its
    // switch on.
    PresetGUI g(ScriptedDialog::kPath, "no-such-folder/Warm.txt");
    g.operate();
    EXPECT_FALSE(g.written());
    EXPECT_EQ(g.view<CTextButton>()->getValue(), 0.f);
}

TEST(PresetWriter, WithoutConnectorNothingIsAsked)
{
    OpenedGUI g(testDescription(""), false);
    std::vector<std::string> asked;
    g.gui->setSaveFileDialog(std::make_unique<ScriptedDialog>(ScriptedDialog::kPath, g.folder.file("P.txt"), &asked));
    // Opened directly instead of through the fixture's open, which lets the test pass null
    // arguments.
    ASSERT_TRUE(g.gui->open("Editor", nullptr, &g.parameters, kDefaultNative, nullptr));
    // Called by hand, as this description has no "Preset" switch to click.
    g.gui->writeToPresetFile();
    EXPECT_TRUE(asked.empty());
}

} // namespace
} // namespace VSTGUI::testing
