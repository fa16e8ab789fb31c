// velmora-render --batch end to end, through the built Velmora.vst3: jobs on several workers,
// one bad job reported by its name and reason while the others are rendered, the exit code, and
// the batch files that are refused before any job starts.
#include "RenderError.h"
#include "PinnedCores.h"
#include "RenderFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using VelmoraRender::ExitCode;

// Drives the command-line tool from outside: tests write audio and a JSON batch file, pass
// argument lists to run(), and judge the exit code, the two output streams and the files that
// appear. SetUp makes the shared inputs, which the JSON texts then refer to by bare name, so those
// names must match. Outputs are checked either by comparing the set of files before and after a
// run, or against a single render given the same settings.
class BatchRender : public RenderFixture {
protected:
    // Set in the constructor, so the choice is already made when the base class's SetUp runs.
    BatchRender() { throughPlugin = true; }

    void SetUp() override
    {
        // The base SetUp comes first, then the inputs. a.wav has one channel of 6000 frames, b.wav
        // two channels of 4000, so the scene mixes sources of unequal length.
        RenderFixture::SetUp();
        writeAudio("a.wav", {noise(6000, 1)});
        writeAudio("b.wav", {noise(4000, 2), noise(4000, 3)});
        writeText("scene.json", R"({"sources": [{"file": "a.wav", "x": 1}, {"file": "b.wav", "mix": true, "orbit": 2}]})");
    }
};

// The failing job stands between two good ones, so a batch that stopped at its first error would
// lose job 3 or its report.
TEST_F(BatchRender, ABadJobIsReportedAndTheOthersAreRendered)
{
    writeText("batch.json", R"({"jobs": [
        {"name": "left", "file": "a.wav", "x": 0, "y": 4, "output": "a-amb.wav", "binaural": "a-hp.wav", "order": 2},
        {"name": "missing", "file": "nothere.wav", "output": "c-amb.wav", "binaural": "c-hp.wav"},
        {"scene": "scene.json", "output": "s-amb.wav", "plot": "s.png", "fuma": true, "order": 1}]})");
    // Taken after batch.json is written, so that file does not count as an output below.
    const std::set<std::string> before = files();
    const CommandResult result = run({"--batch", path("batch.json"), "-j", "3"});
    EXPECT_EQ(result.code, static_cast<int>(ExitCode::batchIncomplete)) << result.err;
    // Jobs are numbered from 1 in the messages, and the name follows in brackets. The job gave the
    // bare name nothere.wav, while the error carries the full path.
    EXPECT_NE(result.err.find("velmora-render: error: job 2 (missing): cannot read " + path("nothere.wav")),
              std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find("batch: 2 of 3 jobs rendered on 3 workers in "), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("; failed: job 2 (missing)\n"), std::string::npos) << result.err;
    // 6000 frames reported as 0.125 s means 48000 frames a second.
    EXPECT_NE(result.out.find("job 1 (left): rendered 0.125 s"), std::string::npos) << result.out;
    // Job 3 has no "name", so it is labelled by its output file.
    EXPECT_NE(result.out.find("job 3 (s-amb.wav): rendered 0.125 s"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("job 1 (left): loudness: source "), std::string::npos) << result.out;

    std::set<std::string> added;
    for (const std::string& name : files())
        if (before.count(name) == 0)
            added.insert(name);
    // Exact equality checks two things at once: the failed job leaves neither c-amb.wav nor
    // c-hp.wav, and no extra file stays behind. The single render further down has to come after
    // this, since it adds files of its own.
    EXPECT_EQ(added, (std::set<std::string>{"a-amb.wav", "a-hp.wav", "s-amb.wav", "s.png"}));

    // Each output is what the same render alone writes.
    EXPECT_EQ(readAudio("a-amb.wav").channels.size(), 9u);
    EXPECT_EQ(readAudio("a-hp.wav").info.frames, 6000);
    // The same source, position and order as job "left", given as command-line options. Order 2
    // has (2 + 1) squared = 9 channels, as expected above.
    const CommandResult alone = run({path("a.wav"), "--x", "0", "--y", "4", "-o", path("alone.wav"), "--binaural",
                                     path("alone-hp.wav"), "--order", "2", "-q"});
    ASSERT_EQ(alone.code, 0) << alone.err;
    EXPECT_EQ(firstDifference(readAudio("a-amb.wav").channels, readAudio("alone.wav").channels), "");
    EXPECT_EQ(firstDifference(readAudio("a-hp.wav").channels, readAudio("alone-hp.wav").channels), "");
    const AudioFile scene = readAudio("s-amb.wav");
    // Order 1 gives (1 + 1) squared = 4 channels. The length is that of the longer source, 6000
    // frames and not b.wav's 4000.
    EXPECT_EQ(scene.channels.size(), 4u);
    EXPECT_EQ(scene.info.frames, 6000);
}

// A job's name goes into messages escaped and cut: no line break, terminal escape or megabyte
// line comes out of a batch file.
TEST_F(BatchRender, JobNamesArePrintedEscapedAndCut)
{
    const std::string name = "two\\nlines\\u001b[31mred" + std::string(100000, 'n');
    writeText("batch.json", R"({"jobs": [{"name": ")" + name + R"(", "file": "gone.wav", "output": "x.wav"}]})");
    const CommandResult result = run({"--batch", path("batch.json"), "-j", "1"});
    EXPECT_EQ(result.code, static_cast<int>(ExitCode::batchIncomplete)) << result.err.substr(0, 300);
    EXPECT_NE(result.err.find("job 1 (two\\nlines\\x1b[31mred"), std::string::npos) << result.err.substr(0, 300);
    EXPECT_EQ(result.err.find('\x1b'), std::string::npos);
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 2) << result.err.substr(0, 300);
    EXPECT_LT(result.err.size(), 1000u);
}

// Outputs may go into folders that do not exist yet, in a batch as in a render alone; a folder
// that only a failed job would have filled is gone afterwards.
TEST_F(BatchRender, MissingOutputFoldersAreMadeAndTheEmptyOnesRemoved)
{
    writeText("batch.json", R"({"jobs": [
        {"file": "a.wav", "output": "out/a.wav", "binaural": "out/hp/a.wav", "plot": "plots/a.png"},
        {"file": "a.wav", "output": "out/b.wav"},
        {"file": "gone.wav", "output": "failed/deeper/c.wav"}]})");
    const CommandResult result = run({"--batch", path("batch.json"), "-q"});
    EXPECT_EQ(result.code, static_cast<int>(ExitCode::batchIncomplete)) << result.err;
    for (const char* name : {"out/a.wav", "out/hp/a.wav", "out/b.wav"})
        EXPECT_EQ(readAudio(name).info.frames, 6000) << name;
    EXPECT_TRUE(std::filesystem::is_regular_file(path("plots/a.png")));
    EXPECT_FALSE(std::filesystem::exists(path("failed")));

    const CommandResult alone = run({path("a.wav"), "-o", path("new/sub/a.wav"), "-q"});
    ASSERT_EQ(alone.code, 0) << alone.err;
    EXPECT_EQ(readAudio("new/sub/a.wav").info.frames, 6000);
}

// Without -j a batch runs one worker per core the process may use, not per core of the machine.
TEST_F(BatchRender, TheDefaultWorkersAreTheCoresTheProcessMayUse)
{
    writeText("batch.json", R"({"jobs": [{"file": "a.wav", "output": "1.wav"}, {"file": "a.wav", "output": "2.wav"},
                                          {"file": "a.wav", "output": "3.wav"}]})");
    CommandResult result;
    std::size_t allowed = 0;
    {
        const PinnedCores two(2);
        ASSERT_TRUE(two.pinned());
        allowed = two.cores();
        result = run({"--batch", path("batch.json")});
    }
    EXPECT_EQ(result.code, 0) << result.err;
    const std::string expected = "3 of 3 jobs rendered on " + std::to_string(allowed) + " worker" + (allowed == 1 ? "" : "s") + " in ";
    EXPECT_NE(result.out.find(expected), std::string::npos) << result.out;
}

// Sixteen jobs on four workers, all rendered, quietly; exit 0.
TEST_F(BatchRender, EveryJobOfALargerBatchIsRendered)
{
    std::string jobs;
    // The comma goes before each job but the first, because a trailing comma makes the file
    // invalid JSON, as a case in the next test shows. Job 0 becomes {"file": "a.wav", "orbit": 1,
    // "output": "out0.wav"}.
    for (int i = 0; i < 16; ++i)
        jobs += std::string(i == 0 ? "" : ",") + R"({"file": "a.wav", "orbit": )" + std::to_string(i + 1) +
                R"(, "output": "out)" + std::to_string(i) + R"(.wav"})";
    writeText("batch.json", R"({"jobs": [)" + jobs + "]}");
    const CommandResult result = run({"--batch", path("batch.json"), "-j", "4", "-q"});
    EXPECT_EQ(result.code, 0) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "");
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(readAudio("out" + std::to_string(i) + ".wav").info.frames, 6000) << i;
}

TEST_F(BatchRender, AFileThatDescribesJobsWronglyStartsNone)
{
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {R"({"jobs": [{"file": "a.wav", "output": "x.wav"},]})", "batch.json: not valid JSON: "},
        {R"({"renders": []})", "batch.json: expected an object with a \"jobs\" list"},
        {R"({"jobs": [{"file": "a.wav", "output": "x.wav"}], "workers": 2})", "batch.json: unknown key \"workers\""},
        {R"({"jobs": []})", "\"jobs\" must be a list of at least one job"},
        {R"({"jobs": [{"file": "a.wav"}]})", "batch.json: job 1: \"output\" is missing"},
        {R"({"jobs": [{"output": "x.wav"}]})", "job 1: give \"file\" or \"scene\""},
        {R"({"jobs": [{"file": "a.wav", "output": "x.wav", "speed": 2}]})", "job 1: unknown key \"speed\""},
        {R"({"jobs": [{"file": "a.wav", "output": "x.wav", "gain": 2}]})", "job 1: unknown key \"gain\""},
        {R"({"jobs": [{"file": "a.wav", "output": "x.wav", "order": 4}]})", "\"order\" must be a whole number from 1 to 3"},
        {R"({"jobs": [{"file": "a.wav", "output": "x.wav", "fuma": true}]})", "FuMa output is first order only"},
        {R"({"jobs": [{"file": "a.wav", "output": "x.wav", "x": 1, "orbit": 2}]})", "job 1: give one position"},
        {R"({"jobs": [{"file": "a.wav", "output": "x.wav", "hrtf": "k.sofa"}]})", "\"hrtf\" needs \"binaural\""},
        {R"({"jobs": [{"file": "a.wav", "output": "x.wav", "decoder": "ring"}]})", "\"decoder\" needs \"binaural\""},
        {R"({"jobs": [{"file": "a.wav", "output": "x.wav", "binaural": "h.wav", "decoder": "ambi"}]})",
         "\"decoder\" must be \"magls\" or \"ring\""},
        {R"({"jobs": [{"file": "a.wav", "output": "x.wav", "binaural": "h.wav", "decoder": "ring", "covariance": true}]})",
         "\"covariance\" is for the \"magls\" decoder only"},
        {R"({"jobs": [{"scene": "scene.json", "file": "a.wav", "output": "x.wav"}]})", "exclude each other"},
        {R"({"jobs": [{"file": "a.wav", "output": "x.wav"}, {"file": "b.wav", "output": "y.wav", "plot": "x.wav"}]})",
         "jobs 1 and 2 both write "},
        {R"({"jobs": [{"file": "a.wav", "output": "x.wav"}, {"file": "x.wav", "output": "y.wav"}]})",
         "job 2 reads " },
        {R"({"jobs": [{"file": "a.wav", "output": "x.wav", "subtype": "pcm8"}]})", "\"subtype\" must be one of"},
        {R"({"jobs": [{"file": "a.wav", "output": "x.wav", "gain": 2}]})", "(did you mean \"gain_db\"?)"},
        // Nothing a batch reads is written by any of its jobs: the batch file, another job's
        // keyframes, HRTF set or state, the sources of a scene, a job's own input.
        {R"({"jobs": [{"file": "a.wav", "output": "batch.json"}]})", "job 1 would overwrite the batch file itself"},
        {R"({"jobs": [{"file": "a.wav", "output": "x.wav", "plot": "./batch.json"}]})",
         "job 1 would overwrite the batch file itself"},
        {R"({"jobs": [{"file": "a.wav", "path": "k.csv", "output": "x.wav"}, {"file": "b.wav", "output": "k.csv"}]})",
         "job 1 reads "},
        {R"({"jobs": [{"file": "a.wav", "output": "x.wav", "binaural": "h.wav", "hrtf": "set.sofa"},
                      {"file": "b.wav", "output": "y.wav", "plot": "set.sofa"}]})", "job 1 reads "},
        {R"({"jobs": [{"file": "a.wav", "output": "x.wav", "state": "s.bin"},
                      {"file": "b.wav", "output": "y.wav", "save_state": "s.bin"}]})", "job 1 reads "},
        {R"({"jobs": [{"scene": "scene.json", "output": "x.wav"}, {"file": "b.wav", "output": "a.wav"}]})",
         "job 1 reads " },
        {R"({"jobs": [{"file": "a.wav", "output": "a.wav"}]})", "job 1: --output would overwrite the input "},
        {R"({"jobs": [{"file": "a.wav", "output": "x.wav", "binaural": "x.wav"}]})", "job 1 writes "},
        // A NUL would cut the name short, so that the two would write one file.
        {R"({"jobs": [{"file": "a.wav", "output": "a1.wav"}, {"file": "a.wav", "output": "a1.wav\u0000x"}]})",
         "job 2: \"output\" holds a NUL character"},
        {R"({"jobs": [{"file": "a.wav\u0000.csv", "output": "x.wav"}]})", "\"file\" holds a NUL character"},
    };
    for (const auto& c : cases) {
        writeText("batch.json", c.text);
        const std::set<std::string> before = files();
        const CommandResult result = run({"--batch", path("batch.json")});
        EXPECT_EQ(result.code, static_cast<int>(ExitCode::badBatch)) << c.text << ": " << result.err;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << c.text << ": " << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        EXPECT_EQ(files(), before) << c.text;
    }
    const struct {
        std::vector<std::string> args;
        const char* message;
    } usage[] = {
        {{"--batch", path("batch.json"), "-o", path("x.wav")}, "excludes"},
        {{"--batch", path("batch.json"), "--order", "2"}, "excludes"},
        {{path("a.wav"), "-o", path("x.wav"), "-j", "2"}, "--jobs requires --batch"},
        {{"--batch", path("batch.json"), "-j", "0"}, "-j"},
    };
    for (const auto& u : usage) {
        const CommandResult result = run(u.args);
        EXPECT_EQ(result.code, static_cast<int>(ExitCode::usage)) << result.err;
        EXPECT_NE(result.err.find(u.message), std::string::npos) << result.err;
    }
    const CommandResult missing = run({"--batch", path("gone.json")});
    EXPECT_EQ(missing.code, static_cast<int>(ExitCode::badBatch));
    EXPECT_NE(missing.err.find("cannot read batch file " + path("gone.json") + ": No such file"), std::string::npos);
}

// Workers side by side, each with its own plug-in instances of the one loaded module, the
// headphone filters shared, FFTW planning beside them: every output is the one a render alone
// writes. (The ThreadSanitizer build of ./test.sh runs this suite.)
class Concurrency : public BatchRender {};

TEST_F(Concurrency, BatchWorkersRenderSideBySideAsARenderAloneDoes)
{
    std::string jobs;
    // Orders cycle with i % 3 + 1, giving 1, 2, 3, 1, 2, 3, so the three workers have different
    // orders and channel counts in hand during one run.
    for (int i = 0; i < 6; ++i)
        jobs += std::string(i == 0 ? "" : ",") + R"({"file": "a.wav", "orbit": )" + std::to_string(i + 1) +
                R"(, "order": )" + std::to_string(i % 3 + 1) + R"(, "output": "out)" + std::to_string(i) +
                R"(.wav", "binaural": "hp)" + std::to_string(i) + R"(.wav"})";
    writeText("batch.json", R"({"jobs": [)" + jobs + "]}");
    const CommandResult result = run({"--batch", path("batch.json"), "-j", "3", "-q"});
    ASSERT_EQ(result.code, 0) << result.err;
    for (int i = 0; i < 6; ++i) {
        const std::string n = std::to_string(i);
        // The options must repeat the formulas used for the jobs above: for i = 4 both sides use
        // orbit 5 and order 2.
        const CommandResult alone = run({path("a.wav"), "--orbit", std::to_string(i + 1), "--order",
                                         std::to_string(i % 3 + 1), "-o", path("alone.wav"), "--binaural",
                                         path("alone-hp.wav"), "-q"});
        // alone.wav and alone-hp.wav are reused in each round. Stopping on a failure keeps the
        // next lines from comparing against files left by the round before.
        ASSERT_EQ(alone.code, 0) << alone.err;
        EXPECT_EQ(firstDifference(readAudio("out" + n + ".wav").channels, readAudio("alone.wav").channels), "") << i;
        EXPECT_EQ(firstDifference(readAudio("hp" + n + ".wav").channels, readAudio("alone-hp.wav").channels), "") << i;
    }
}

namespace {

// The command's stdout without the seconds the render took.
std::string withoutTheTime(std::string out)
{
    for (std::size_t at; (at = out.find(", in ")) != std::string::npos;) {
        const std::size_t end = out.find("real time)", at);
        if (end == std::string::npos)
            break;
        out.erase(at, end + std::string("real time)").size() - at);
    }
    return out;
}

// "in line" or "beside" for a part of the --timing line ("writing", "loudness").
std::string whereRuns(const std::string& timing, const std::string& part)
{
    const std::size_t at = timing.find(", " + part + " ");
    const std::size_t open = timing.find('(', at);
    if (at == std::string::npos || open == std::string::npos)
        return "missing";
    return timing.compare(open + 1, 7, "in line") == 0 ? "in line" : "beside";
}

}  // namespace

// A render keeps as many threads busy as it has cores: on one everything runs in line, on two
// either the file or the meters go beside, on more both. Whichever runs where, the files and
// every figure reported are the same.
TEST_F(Concurrency, ARenderOnOneTwoOrMoreCoresWritesAndMeasuresTheSame)
{
    const std::vector<int> allowed = allowedCores();
    writeAudio("long.wav", {noise(30000, 4)});
    // What goes beside on two cores: what costs more, four channels to write or one meter, ...
    const struct {
        std::vector<std::string> args;
        const char* besideOnTwo;
    } renders[] = {
        {{path("long.wav"), "--order", "1", "--x", "2"}, "loudness"},
        {{path("long.wav"), "--order", "3", "--orbit", "0.2"}, "writing"},  // ... sixteen or one
        // four signals, two of them the headphone pair with its true peak: several meters
        {{"--scene", path("scene.json"), "--order", "2", "--binaural", path("hp.wav")}, "loudness"},
    };
    for (const auto& [args, besideOnTwo] : renders) {
        std::vector<std::string> command = args;
        command.insert(command.end(), {"-o", path("out.wav"), "--timing"});
        std::string firstOut;
        std::vector<std::uint8_t> firstFile, firstHeadphones;
        for (const std::size_t cores : {std::size_t{1}, std::size_t{2}, allowed.size()}) {
            if (cores > allowed.size())
                continue;
            CommandResult result;
            {
                const PinnedCores pinned(cores);
                ASSERT_TRUE(pinned.pinned());
                result = run(command);
            }
            ASSERT_EQ(result.code, 0) << result.err;
            const bool hasHeadphones = std::find(args.begin(), args.end(), "--binaural") != args.end();
            for (const std::string part : {"writing", "loudness"}) {
                const std::string expected = cores == 1 ? "in line" : cores == 2 && part != besideOnTwo ? "in line" : "beside";
                EXPECT_EQ(whereRuns(result.err, part), expected) << part << " on " << cores << " cores: " << result.err;
            }
            if (cores == 1) {
                firstOut = withoutTheTime(result.out);
                firstFile = readBytes("out.wav");
                if (hasHeadphones)
                    firstHeadphones = readBytes("hp.wav");
                continue;
            }
            EXPECT_EQ(withoutTheTime(result.out), firstOut) << cores << " cores";
            EXPECT_TRUE(readBytes("out.wav") == firstFile) << cores << " cores: " << args[1];
            if (hasHeadphones) {
                EXPECT_TRUE(readBytes("hp.wav") == firstHeadphones) << cores << " cores";
            }
        }
    }
}
