// The renderer's option rules, as a user meets them: --help says what the program does, and one
// rule refuses alike on the command line, in a scene's source and in a batch job, each message
// naming the setting as that place spells it, with that place's exit code.
#include "RenderError.h"
#include "RenderFixture.h"

#include <gtest/gtest.h>

using VelmoraRender::ExitCode;

// Every test starts with a real in.wav and k.csv in its folder, so a refused run is refused by the
// option rule under test and not for a file that is absent.
class OptionRules : public RenderFixture {
protected:
    void SetUp() override
    {
        // GoogleTest calls only the most derived SetUp, so the base's must be called here, and
        // before the two writes, which go through the base's helpers.
        RenderFixture::SetUp();
        writeAudio("in.wav", {noise(2000, 1)});
        writeText("k.csv", "0,1,1\n");
    }
};

TEST_F(OptionRules, HelpSaysWhatEachOptionDoesAndListsTheExitCodes)
{
    const CommandResult result = run({"--help"});
    ASSERT_EQ(result.code, 0) << result.err;
    const std::string& help = result.out;
    // These are plain substring searches over the whole help text, so a rewording of an option's
    // description has to be followed here.
    for (const char* part : {"--timing", "encoder, reading, mixing, writing, plot, headphones and loudness",
                             "-o,--output FILE", "(required but for --batch)", "--channel N ", "Exit codes:",
                             "  2    bad or conflicting options", "  17   a batch file is missing",
                             "  130  interrupted (SIGINT or SIGTERM)", "FuMa output, first order only"})
        EXPECT_NE(help.find(part), std::string::npos) << part << " is not in:\n" << help;
    // The loop takes each integer between the two enumerators, so a gap in the numbering would
    // fail as an unlisted code. The line break and two spaces pin the code to the start of its
    // line, and the padding keeps the descriptions in one column: "2" and four spaces are as wide
    // as "17" and three.
    for (int code = static_cast<int>(ExitCode::usage); code <= static_cast<int>(ExitCode::batchIncomplete); ++code)
        EXPECT_NE(help.find("\n  " + std::to_string(code) + (code < 10 ? "    " : "   ")), std::string::npos)
            << "exit code " << code << " is not listed";
    // CLI11's own lists of what excludes what ran into the descriptions; each says it in words.
    for (const char* part : {"Excludes", "Needs", "N:N", "file I/O"})
        EXPECT_EQ(help.find(part), std::string::npos) << part << " is in:\n" << help;
}

// Each row is one rule, broken in the same way on the command line, in a batch job and, where it
// concerns a source, in a scene. The exit code tells the three places apart: usage, badBatch and
// badScene.
TEST_F(OptionRules, ARuleRefusesAlikeOnTheCommandLineInASceneAndInABatch)
{
    const struct {
        std::vector<std::string> args;  // beside in.wav -o out.wav
        const char* keys;               // beside "file": "in.wav" (and "output": "out.wav")
        const char* commandLine;        // what the command line's message says
        const char* file;               // what the files' messages say
        // A row that leaves this out is also tried in a scene, so a rule about the output or the
        // whole render has to say false.
        bool sceneToo = true;           // a rule of a source, which a scene's sources follow too
    } cases[] = {
        {{"--channel", "1", "--mix"}, R"("channel": 1, "mix": true)", "--channel excludes --mix",
         "\"channel\" and \"mix\" exclude each other"},
        {{"--radius", "2"}, R"("radius": 2)", "--radius requires --orbit", "\"radius\" needs \"orbit\""},
        {{"--x", "1", "--path", "@k.csv"}, R"("x": 1, "path": "k.csv")", "--x excludes --path",
         "give one position: \"x\"/\"y\", \"path\" or \"orbit\""},
        {{"--orbit", "0"}, R"("orbit": 0)", "--orbit: must not be 0", "\"orbit\" must not be 0"},
        {{"--orbit", "2", "--radius", "-1"}, R"("orbit": 2, "radius": -1)", "--radius: must not be negative",
         "\"radius\" must not be negative"},
        {{"--channel", "0"}, R"("channel": 0)", "--channel: channels count from 1",
         "\"channel\" must be a whole number from 1 (channels count from 1)"},
        {{"--order", "4"}, R"("order": 4)", "--order: must be a whole number from 1 to 3",
         "\"order\" must be a whole number from 1 to 3", false},
        {{"--fuma"}, R"("fuma": true)", "--fuma: FuMa output is first order only: give --order 1",
         "\"fuma\" FuMa output is first order only: give \"order\": 1", false},
        {{"--order", "1", "--norm", "n3d", "--fuma"}, R"("order": 1, "norm": "n3d", "fuma": true)",
         "--norm excludes --fuma", "\"norm\" and \"fuma\" exclude each other", false},
        {{"--hrtf", "@k.csv"}, R"("hrtf": "k.csv")", "--hrtf requires --binaural", "\"hrtf\" needs \"binaural\"", false},
        {{"--decoder", "ring"}, R"("decoder": "ring")", "--decoder requires --binaural", "\"decoder\" needs \"binaural\"",
         false},
        {{"--binaural", "@hp.wav", "--decoder", "ambi"}, R"("binaural": "hp.wav", "decoder": "ambi")",
         R"(--decoder: must be "magls" or "ring", not "ambi")", R"("decoder" must be "magls" or "ring", not "ambi")",
         false},
        {{"--binaural", "@hp.wav", "--decoder", "ring", "--covariance"},
         R"("binaural": "hp.wav", "decoder": "ring", "covariance": true)", "--covariance: only the magls decoder takes it",
         R"("covariance" is for the "magls" decoder only)", false},
        {{"--subtype", "pcm8"}, R"("subtype": "pcm8")", "--subtype: must be one of", "\"subtype\" must be one of", false},
        {{"--block", "0"}, R"("block": 0)", "--block: must be a whole number from 1 to 65536",
         "\"block\" must be a whole number from 1 to 65536", false},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {path("in.wav"), "-o", path("out.wav")};
        // A leading '@' marks a file of the test's folder: "@k.csv" becomes the full path of
        // k.csv, while "--radius" and "-1" pass unchanged.
        for (const std::string& arg : c.args)
            args.push_back(arg[0] == '@' ? path(arg.substr(1)) : arg);
        const CommandResult line = run(args);
        EXPECT_EQ(line.code, static_cast<int>(ExitCode::usage)) << c.commandLine << ": " << line.err;
        EXPECT_NE(line.err.find(c.commandLine), std::string::npos) << line.err;

        // The keys are pasted in after a comma, so they must be one or more complete members
        // without a trailing comma. The second row gives {"file": "in.wav", "output": "out.wav",
        // "radius": 2}.
        writeText("batch.json", std::string(R"({"jobs": [{"file": "in.wav", "output": "out.wav", )") + c.keys + "}]}");
        const CommandResult batch = run({"--batch", path("batch.json")});
        EXPECT_EQ(batch.code, static_cast<int>(ExitCode::badBatch)) << c.file << ": " << batch.err;
        // The expected text is joined directly to the job's prefix, so the message must name the
        // job, counted from 1, and go straight on with the rule.
        EXPECT_NE(batch.err.find(std::string("batch.json: job 1: ") + c.file), std::string::npos) << batch.err;

        if (!c.sceneToo)
            continue;
        // A source has no "output" key; the scene's output is given with -o instead.
        writeText("scene.json", std::string(R"({"sources": [{"file": "in.wav", )") + c.keys + "}]}");
        const CommandResult scene = run({"--scene", path("scene.json"), "-o", path("out.wav")});
        EXPECT_EQ(scene.code, static_cast<int>(ExitCode::badScene)) << c.file << ": " << scene.err;
        EXPECT_NE(scene.err.find(std::string("scene.json: source 1: ") + c.file), std::string::npos) << scene.err;
    }
    // The exact set shows that no refused run left an out.wav or hp.wav behind. The JSON files are
    // overwritten by each row, so one of each remains.
    EXPECT_EQ(files(), (std::set<std::string>{"in.wav", "k.csv", "batch.json", "scene.json"}));
}
