// CNewFileSelector with stand-in dialog programs on PATH: the argument vectors given to zenity and
// kdialog, the answer arriving through the run loop while the caller goes on, cancel, a missing
// program, and a frame that closes while the dialog is up.
#include "ToolkitTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace VSTGUI {
namespace {

using testing::ScratchFolder;

// The newline that ends the last line adds no empty entry, so one printed argument gives one
// string. An argument that itself held a newline would come back as two.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// A folder that is all of PATH while the test runs, holding stand-in dialog programs. Each one
// writes its arguments to NAME.args, waits until the test creates "go" (when asked to), then
// prints its answer and exits with its status.
struct DialogPrograms {
    // The old value is copied before setenv, which may invalidate the pointer getenv returned. The
    // folder member is declared first, so it exists by the time its path is put into PATH.
    DialogPrograms() : oldPath(std::getenv("PATH") ? std::getenv("PATH") : "") { setenv("PATH", folder.path().c_str(), 1); }
    // PATH is put back before the members are destroyed, so it never names a folder that is
    // already gone.
    ~DialogPrograms() { setenv("PATH", oldPath.c_str(), 1); }

    void add(const std::string& name, const std::string& answer, int status, bool waitForGo = false)
    {
        std::ostringstream script;
        // The script inherits a PATH that holds only the test's folder, where sleep would not be
        // found, so it sets one of its own.
        script << "#!/bin/sh\nPATH=/usr/bin:/bin\n"
               << "printf '%s\\n' \"$@\" > '" << folder.file(name + ".args") << "'\n";
        // Looking for the file every 10 ms keeps the dialog up for as long as the test wants,
        // without a fixed delay.
        if (waitForGo)
            script << "while [ ! -e '" << folder.file("go") << "' ]; do sleep 0.01; done\n";
        // An empty answer prints nothing at all, not even a newline, as a cancelled dialog does.
        if (!answer.empty())
            script << "printf '%s\\n' '" << answer << "'\n";
        script << "exit " << status << "\n";
        folder.write(name, script.str());
        // Without the execute bit the script could not be started as a program.
        chmod(folder.file(name).c_str(), 0755);
    }
    // The file is written when the program starts, so ask for it only once an answer has arrived.
    std::vector<std::string> argumentsOf(const std::string& name) const
    {
        return linesOf(testing::readFile(folder.file(name + ".args")));
    }
    void go() const { folder.write("go", ""); }

    ScratchFolder folder;
    std::string oldPath;
};

// Counting the calls apart from the files tells an empty report from no report, and shows a report
// made twice.
struct Outcome {
    int calls{0};
    std::vector<std::string> files;
};

// The callback keeps a reference to the outcome, which therefore has to outlive the run. The names
// are copied into strings, so they stay valid after the selector has gone.
CNewFileSelector::CallbackFunc recordInto(Outcome& outcome)
{
    return [&outcome](CNewFileSelector* selector) {
        ++outcome.calls;
        for (uint32_t i = 0; i < selector->getNumSelectedFiles(); ++i)
            outcome.files.emplace_back(selector->getSelectedFile(i));
    };
}

SharedPointer<CNewFileSelector> saveSelector(CFrame* frame = nullptr)
{
    auto selector = SharedPointer<CNewFileSelector>::adopt(CNewFileSelector::create(frame, CNewFileSelector::kSelectSaveFile));
    // A shell would act on the semicolon, the quotes and $HOME. The tests expect this text back
    // unchanged as part of a single argument, and the space in the folder name below must not
    // split the path either.
    selector->setTitle("Save Preset File; rm -rf \"$HOME\"");
    selector->setDefaultSaveName("Preset_X.txt");
    selector->setInitialDirectory("/presets dir");
    return selector;
}

TEST(FileSelector, ZenityRunsWithoutAShellAndItsAnswerArrivesThroughTheRunLoop)
{
    DialogPrograms programs;
    programs.add("zenity", "/home/me/Warm.txt", 0, true);
    Outcome outcome;
    auto selector = saveSelector();
    ASSERT_TRUE(selector->run(recordInto(outcome)));
    // The caller goes on while the dialog is up.
    EXPECT_TRUE(selector->isRunning());
    // The program is still waiting for its go, so this limited wait has to run out without a
    // report.
    EXPECT_FALSE(testing::runOwnLoopUntil([&] { return outcome.calls > 0; }, 200));
    programs.go();
    ASSERT_TRUE(testing::runOwnLoopUntil([&] { return outcome.calls > 0; }));
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_EQ(outcome.files, std::vector<std::string>{"/home/me/Warm.txt"});
    EXPECT_FALSE(selector->isRunning());
    // Comparing whole vectors shows where each argument begins and ends. Folder and default name
    // arrive joined by a slash in one --filename argument.
    EXPECT_EQ(programs.argumentsOf("zenity"),
              (std::vector<std::string>{"--file-selection", "--save", "--confirm-overwrite",
                                        "--title=Save Preset File; rm -rf \"$HOME\"",
                                        "--filename=/presets dir/Preset_X.txt"}));
    // A run holds a reference to its selector, which keeps it alive until the answer is in. A
    // count of 1 leaves only the test's own handle.
    EXPECT_EQ(selector->getNbReference(), 1) << "the run's own reference is gone";
}

TEST(FileSelector, KdialogServesWhereZenityIsMissing)
{
    DialogPrograms programs;
    programs.add("kdialog", "/tmp/Bright.txt", 0);
    Outcome outcome;
    auto selector = saveSelector();
    ASSERT_TRUE(selector->run(recordInto(outcome)));
    ASSERT_TRUE(testing::runOwnLoopUntil([&] { return outcome.calls > 0; }));
    EXPECT_EQ(outcome.files, std::vector<std::string>{"/tmp/Bright.txt"});
    // kdialog takes its title as a separate argument and not behind an equals sign, and the path
    // follows the mode.
    EXPECT_EQ(programs.argumentsOf("kdialog"),
              (std::vector<std::string>{"--title", "Save Preset File; rm -rf \"$HOME\"", "--getsavefilename",
                                        "/presets dir/Preset_X.txt"}));
}

TEST(FileSelector, CancelAFailingProgramOrNoProgramSelectNothing)
{
    struct Case {
        const char* what;
        const char* program;
        const char* answer;
        int status;
    };
    // The second case prints a path but exits with 5: the status decides and the path is dropped.
    // In all three the callback still comes once, with no files, so a caller can rely on hearing
    // the end of a dialog that started.
    for (const Case& c : {Case{"cancel", "zenity", "", 1}, Case{"an answer with a failure status", "zenity", "/x.txt", 5},
                          Case{"kdialog's cancel", "kdialog", "", 1}}) {
        DialogPrograms programs;
        programs.add(c.program, c.answer, c.status);
        Outcome outcome;
        auto selector = saveSelector();
        ASSERT_TRUE(selector->run(recordInto(outcome))) << c.what;
        ASSERT_TRUE(testing::runOwnLoopUntil([&] { return outcome.calls > 0; })) << c.what;
        EXPECT_EQ(outcome.calls, 1) << c.what;
        EXPECT_TRUE(outcome.files.empty()) << c.what;
        EXPECT_EQ(selector->getNumSelectedFiles(), 0u) << c.what;
        EXPECT_EQ(selector->getSelectedFile(0), nullptr) << c.what;
    }
    // PATH now names a folder without programs. run reports that by returning false, and the
    // callback must not come as well.
    DialogPrograms none;
    Outcome outcome;
    auto selector = saveSelector();
    EXPECT_FALSE(selector->run(recordInto(outcome))) << "no dialog program on PATH";
    EXPECT_FALSE(selector->isRunning());
    EXPECT_EQ(selector->getNumSelectedFiles(), 0u);
    EXPECT_FALSE(testing::runOwnLoopUntil([&] { return outcome.calls > 0; }, 50));
}

TEST(FileSelector, ClosingTheFrameEndsTheDialogAndReportsNothing)
{
    DialogPrograms programs;
    programs.add("zenity", "/tmp/late.txt", 0, true);
    testing::OffscreenEditor editor(100, 100);
    Outcome outcome;
    auto selector = saveSelector(editor.frame);
    ASSERT_TRUE(selector->run(recordInto(outcome)));
    // The program is still waiting at this point, so the dialog is ended by the close and not by
    // an answer.
    editor.frame->close();
    ASSERT_TRUE(testing::runOwnLoopUntil([&] { return !selector->isRunning(); }));
    // Letting the program go on now gives a late answer its chance to arrive; the wait that
    // follows must not see one.
    programs.go();
    EXPECT_FALSE(testing::runOwnLoopUntil([&] { return outcome.calls > 0; }, 100));
    EXPECT_FALSE(selector->run(recordInto(outcome))) << "a closed frame runs no dialog";
}

TEST(FileSelector, DelegateHearsTheEndMessage)
{
    DialogPrograms programs;
    programs.add("zenity", "/tmp/a b.txt", 0);
    // This is the other way to hear the result: an object told by message instead of a callback.
    // It copies the path during the message, and the string being filled tells the waiting loop
    // that the end has come.
    struct Delegate : CBaseObject {
        CMessageResult notify(CBaseObject* sender, IdStringPtr message) override
        {
            if (message == CNewFileSelector::kSelectEndMessage)
                file = static_cast<CNewFileSelector*>(sender)->getSelectedFile(0);
            return kMessageNotified;
        }
        std::string file;
    };
    auto delegate = makeOwned<Delegate>();
    auto selector = saveSelector();
    ASSERT_TRUE(selector->run(delegate.get()));
    ASSERT_TRUE(testing::runOwnLoopUntil([&] { return !delegate->file.empty(); }));
    // The path comes back whole, with the space inside it.
    EXPECT_EQ(delegate->file, "/tmp/a b.txt");
}

} // namespace
} // namespace VSTGUI
