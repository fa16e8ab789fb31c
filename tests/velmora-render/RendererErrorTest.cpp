// Every way a render can fail: the exit code, one clear line on stderr, and not a single file
// left behind (neither an output nor a temporary one) in the folder of the outputs.
#include "RenderError.h"
#include "RenderFixture.h"
#include "ReferenceEncoder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

using VelmoraRender::ExitCode;

namespace {

// An encoder that gets a SIGINT while it runs, as from Ctrl-C in the middle of a render.
class InterruptedEncoder : public ReferenceEncoder {
public:
    using ReferenceEncoder::ReferenceEncoder;
    void process(const float* input, float* const* outputs, int frames) override
    {
        // The handler runs on this thread before raise returns, and the block is then encoded as
        // usual, so the render has to notice the interruption itself. It needs the command's
        // handler in place, as the default action of SIGINT would end the whole test program. The
        // signal comes again with each block.
        std::raise(SIGINT);
        ReferenceEncoder::process(input, outputs, frames);
    }
};

enum class Encoder { reference, plugin, refusing, interrupted };

// Turns a case's choice into the factory handed to the command. The reference encoder leaves the
// switch and shares the return at the end, so the function returns a value on every path.
VelmoraRender::EncoderFactory factoryFor(Encoder encoder)
{
    switch (encoder) {
    case Encoder::reference:
        break;
    case Encoder::plugin:
        return VelmoraRender::createPluginEncoder;
    case Encoder::refusing:
        // The return type is written out because a body that only throws would be deduced as void
        // and would not fit the factory. The error is thrown when the factory is called, not when
        // the table of cases is built.
        return [](const VelmoraRender::EncoderSetup&) -> std::unique_ptr<VelmoraRender::BlockEncoder> {
            throw VelmoraRender::RenderError(ExitCode::encoderRefused, "Velmora.vst3 refuses 3rd Order Ambisonics");
        };
    case Encoder::interrupted:
        // The inherited constructor takes the setup, and the pointer to the derived class converts
        // to the BlockEncoder pointer that a factory returns.
        return [](const VelmoraRender::EncoderSetup& setup) { return std::make_unique<InterruptedEncoder>(setup); };
    }
    return referenceEncoderFactory();
}

// One command line that must fail. The encoder comes last and has a default, so only the cases
// that need the plug-in, a refusal or an interruption name one.
struct ErrorCase {
    const char* name;
    std::vector<std::string> args;  // "@" before a name: a file of the scratch folder
    ExitCode code;
    const char* message;            // part of the line after "velmora-render: error: "
    Encoder encoder = Encoder::reference;
};

}  // namespace

class RenderErrors : public RenderFixture {
protected:
    void SetUp() override
    {
        // The base class must go first, since the writes below need its scratch folder.
        RenderFixture::SetUp();
        writeAudio("in.wav", {noise(3000, 1)});
        writeAudio("stereo.wav", {noise(3000, 2), noise(3000, 3)});
        // Differs from in.wav in its sample rate, which is what the scene with mixed rates needs.
        writeAudio("slow.wav", {noise(3000, 4)}, 44100);
        // One channel of no frames, not a list of no channels: the file is a valid WAV that only
        // lacks audio, so it fails as empty and not as unreadable.
        writeAudio("empty.wav", {std::vector<float>{}});
        // Serves twice: as an input that is not audio, and as a regular file standing where an
        // output path needs a folder. The second fails with "Not a directory" even for root, whom
        // file permissions would not stop.
        writeText("text.wav", "this is not audio\n");
        writeText("good.csv", "0,1,1\n1,2,2\n");
        // The comment on the second line counts, so the incomplete key is reported as bad.csv:3.
        writeText("bad.csv", "0,1,1\n# fine\n1,2\n");
        writeText("backwards.csv", "0,1,1\n2,2,2\n1,3,3\n");
        writeText("scene-rates.json", R"({"sources": [{"file": "in.wav"}, {"file": "slow.wav", "x": 1}]})");
        writeText("scene-key.json", R"({"sources": [{"file": "in.wav", "gain": -3}]})");
        writeText("scene-syntax.json", R"({"sources": [{"file": "in.wav"},]})");
        writeText("scene-nofile.json", R"({"sources": [{"x": 1}]})");
        writeText("scene-empty.json", R"({"sources": []})");
        writeText("scene-twice.json", R"({"sources": [{"file": "in.wav", "x": 1, "orbit": 3}]})");
        writeText("scene-missing.json", R"({"sources": [{"file": "in.wav"}, {"file": "gone.wav"}]})");
        writeText("scene-channel.json", R"({"sources": [{"file": "stereo.wav", "channel": 3}]})");
        writeText("scene-path.json", R"({"sources": [{"file": "in.wav", "path": "bad.csv"}]})");
        // Ten bytes, where a whole state has 42, so the encoder refuses it.
        writeText("short.state", "0123456789");
        // Names good.csv only inside the scene, so the overwrite check has to cover files that a
        // scene brings in as well as those on the command line.
        writeText("scene-ok.json", R"({"sources": [{"file": "in.wav", "path": "good.csv"}]})");
        writeText("set.sofa", "stands for an HRTF set: nothing reads it before the outputs are checked\n");
        // The folder must exist, or a path through sub/../ would not lead anywhere on disk.
        std::filesystem::create_directory(path("sub"));
        // The target of a symbolic link is read relative to the folder of the link, so the bare
        // name is enough here. The hard link below is made from an existing file and needs its
        // full path.
        std::filesystem::create_symlink("good.csv", path("link.csv"));
        // A hard link is a second name of equal standing for the same file. Resolving paths leaves
        // the two names different, so the clash shows only when the files themselves are compared.
        std::filesystem::create_hard_link(path("good.csv"), path("hard.csv"));
    }

    // Replaces a leading "@" with the scratch folder and leaves other arguments alone. A lone "@"
    // becomes the folder itself, and "@./good.csv" keeps its "./" because the parts are joined as
    // plain text. The test for an empty argument comes first, since arg[0] names no character
    // there and one case passes an empty output name.
    std::vector<std::string> expand(const std::vector<std::string>& args) const
    {
        std::vector<std::string> out;
        for (const std::string& arg : args)
            out.push_back(!arg.empty() && arg[0] == '@' ? path(arg.substr(1)) : arg);
        return out;
    }
};

TEST_F(RenderErrors, EachFailureHasItsCodeAOneLineMessageAndLeavesNoFile)
{
    // Some rows also fix the order of the checks. The scene given together with an input has an
    // unknown key, and short.state would be refused, yet both rows expect a usage error, so the
    // command line and the clashes between files must be judged before those files are used.
    // Writing to /dev/full fails with "No space left on device" on Linux, and that row also
    // requires that out.wav is not left behind when only the plot fails.
    const ErrorCase cases[] = {
        {"missing input", {"@gone.wav", "-o", "@out.wav"}, ExitCode::inputUnreadable, "cannot read "},
        {"input is not audio", {"@text.wav", "-o", "@out.wav"}, ExitCode::inputUnreadable, "cannot read "},
        {"input is a folder", {"@", "-o", "@out.wav"}, ExitCode::inputUnreadable, "cannot read "},
        {"empty input", {"@empty.wav", "-o", "@out.wav"}, ExitCode::inputEmpty, "holds no audio (0 frames)"},
        {"channel out of range", {"@stereo.wav", "--channel", "3", "-o", "@out.wav"}, ExitCode::channelOutOfRange,
         "channel 3 is out of range: "},
        {"scene channel out of range", {"--scene", "@scene-channel.json", "-o", "@out.wav"},
         ExitCode::channelOutOfRange, "has 2 channels"},
        {"missing keyframe file", {"@in.wav", "--path", "@gone.csv", "-o", "@out.wav"}, ExitCode::badKeyframes,
         "cannot read keyframe file "},
        {"bad keyframe line", {"@in.wav", "--path", "@bad.csv", "-o", "@out.wav"}, ExitCode::badKeyframes,
         "bad.csv:3: expected seconds,x,y but found \"1,2\""},
        {"keyframes out of order", {"@in.wav", "--path", "@backwards.csv", "-o", "@out.wav"},
         ExitCode::keyframesOutOfOrder, "backwards.csv:3: time 1 s comes before the previous key at 2 s"},
        {"scene keyframe file", {"--scene", "@scene-path.json", "-o", "@out.wav"}, ExitCode::badKeyframes, "bad.csv:3:"},
        {"missing scene", {"--scene", "@gone.json", "-o", "@out.wav"}, ExitCode::badScene, "cannot read scene file "},
        {"scene not JSON", {"--scene", "@scene-syntax.json", "-o", "@out.wav"}, ExitCode::badScene,
         "scene-syntax.json: not valid JSON: "},
        {"scene unknown key", {"--scene", "@scene-key.json", "-o", "@out.wav"}, ExitCode::badScene,
         "scene-key.json: source 1: unknown key \"gain\" (did you mean \"gain_db\"?)"},
        {"scene source without file", {"--scene", "@scene-nofile.json", "-o", "@out.wav"}, ExitCode::badScene,
         "source 1: \"file\" is missing"},
        {"scene without sources", {"--scene", "@scene-empty.json", "-o", "@out.wav"}, ExitCode::badScene,
         "\"sources\" must be a list of at least one source"},
        {"scene with two positions", {"--scene", "@scene-twice.json", "-o", "@out.wav"}, ExitCode::badScene,
         "give one position"},
        {"scene source missing", {"--scene", "@scene-missing.json", "-o", "@out.wav"}, ExitCode::inputUnreadable,
         "gone.wav"},
        {"scene sample rates differ", {"--scene", "@scene-rates.json", "-o", "@out.wav"},
         ExitCode::sampleRateMismatch, "slow.wav runs at 44100 Hz but "},
        {"missing state", {"@in.wav", "--state", "@gone.state", "-o", "@out.wav"}, ExitCode::badState,
         "cannot read state file "},
        {"state refused", {"@in.wav", "--state", "@short.state", "-o", "@out.wav"}, ExitCode::badState,
         "the plug-in refused the state in "},
        {"output folder cannot be made", {"@in.wav", "-o", "@text.wav/out.wav"}, ExitCode::outputUnwritable,
         "text.wav/out.wav: Not a directory"},
        // The folders made for the outputs go again when the render fails.
        {"output folders made, then the render failed", {"@in.wav", "--state", "@short.state", "-o", "@new/deeper/out.wav"},
         ExitCode::badState, "the plug-in refused the state in "},
        {"output is a folder", {"@in.wav", "-o", "@"}, ExitCode::outputUnwritable, "it is a folder"},
        {"saved state unwritable", {"@in.wav", "-o", "@out.wav", "--save-state", "@text.wav/s.bin"},
         ExitCode::outputUnwritable, "text.wav/s.bin"},
        {"plot unwritable", {"@in.wav", "-o", "@out.wav", "--plot", "@text.wav/plot.png"}, ExitCode::plotUnwritable,
         "text.wav/plot.png"},
        {"bundle does not load", {"@in.wav", "-o", "@out.wav", "--plugin", "@nothing.vst3"},
         ExitCode::encoderUnavailable, "nothing.vst3", Encoder::plugin},
        {"bundle refuses the buses", {"@in.wav", "-o", "@out.wav"}, ExitCode::encoderRefused, "refuses",
         Encoder::refusing},
        {"interrupted", {"@in.wav", "-o", "@out.wav", "--plot", "@plot.png"}, ExitCode::interrupted,
         "interrupted; nothing was written", Encoder::interrupted},
        {"no input", {"-o", "@out.wav"}, ExitCode::usage, "give an input file or --scene"},
        {"no output", {"@in.wav"}, ExitCode::usage, "--output is required"},
        {"unknown option", {"@in.wav", "-o", "@out.wav", "--speed", "2"}, ExitCode::usage, "--speed"},
        {"order 4", {"@in.wav", "-o", "@out.wav", "--order", "4"}, ExitCode::usage, "--order"},
        {"FuMa above first order", {"@in.wav", "-o", "@out.wav", "--fuma"}, ExitCode::usage, "--fuma"},
        {"FuMa with N3D", {"@in.wav", "-o", "@out.wav", "--order", "1", "--fuma", "--norm", "n3d"}, ExitCode::usage,
         "excludes"},
        {"two positions", {"@in.wav", "-o", "@out.wav", "--x", "1", "--orbit", "4"}, ExitCode::usage, "excludes"},
        {"radius without orbit", {"@in.wav", "-o", "@out.wav", "--radius", "2"}, ExitCode::usage, "--radius"},
        {"orbit of 0 s", {"@in.wav", "-o", "@out.wav", "--orbit", "0"}, ExitCode::usage, "must not be 0"},
        {"position not finite", {"@in.wav", "-o", "@out.wav", "--x", "inf"}, ExitCode::usage, "finite"},
        {"channel 0", {"@in.wav", "-o", "@out.wav", "--channel", "0"}, ExitCode::usage, "--channel"},
        {"block 0", {"@in.wav", "-o", "@out.wav", "--block", "0"}, ExitCode::usage, "--block"},
        {"scene with input", {"@in.wav", "--scene", "@scene-key.json", "-o", "@out.wav"}, ExitCode::usage, "excludes"},
        {"output over the input", {"@in.wav", "-o", "@in.wav"}, ExitCode::usage, "would overwrite the input"},
        {"plot over the output", {"@in.wav", "-o", "@out.wav", "--plot", "@out.wav"}, ExitCode::usage,
         "name the same file"},
        // Every file a render reads is safe from every file it writes, under any of its names.
        {"output over the keyframes", {"@in.wav", "--path", "@good.csv", "-o", "@good.csv"}, ExitCode::usage,
         "--output would overwrite the keyframe file "},
        {"output over the scene", {"--scene", "@scene-ok.json", "-o", "@scene-ok.json"}, ExitCode::usage,
         "--output would overwrite the scene file "},
        {"plot over a scene's keyframes", {"--scene", "@scene-ok.json", "-o", "@out.wav", "--plot", "@good.csv"},
         ExitCode::usage, "--plot would overwrite the keyframe file "},
        {"plot over the state", {"@in.wav", "--state", "@short.state", "-o", "@out.wav", "--plot", "@short.state"},
         ExitCode::usage, "--plot would overwrite the state file "},
        {"saved state over the state",
         {"@in.wav", "--state", "@short.state", "-o", "@out.wav", "--save-state", "@short.state"}, ExitCode::usage,
         "--save-state would overwrite the state file "},
        {"headphones over the HRTF set", {"@in.wav", "-o", "@out.wav", "--binaural", "@set.sofa", "--hrtf", "@set.sofa"},
         ExitCode::usage, "--binaural would overwrite the HRTF set "},
        {"output over the HRTF set", {"@in.wav", "-o", "@set.sofa", "--binaural", "@hp.wav", "--hrtf", "@set.sofa"},
         ExitCode::usage, "--output would overwrite the HRTF set "},
        {"through ./", {"@in.wav", "--path", "@good.csv", "-o", "@./good.csv"}, ExitCode::usage,
         "would overwrite the keyframe file "},
        {"through ../", {"@in.wav", "--path", "@good.csv", "-o", "@sub/../good.csv"}, ExitCode::usage,
         "would overwrite the keyframe file "},
        {"through a symbolic link", {"@in.wav", "--path", "@good.csv", "-o", "@link.csv"}, ExitCode::usage,
         "would overwrite the keyframe file "},
        {"through a hard link", {"@in.wav", "--path", "@good.csv", "-o", "@hard.csv"}, ExitCode::usage,
         "would overwrite the keyframe file "},
        {"misspelt option", {"@in.wav", "-o", "@out.wav", "--orbt", "4"}, ExitCode::usage,
         "unknown option --orbt (did you mean --orbit?)"},
        {"stray argument", {"@in.wav", "@good.csv", "-o", "@out.wav"}, ExitCode::usage, "unexpected argument"},
        {"empty output name", {"@in.wav", "-o", ""}, ExitCode::usage, "--output: must be a file name, not empty"},
        {"plot on a full disk", {"@in.wav", "-o", "@out.wav", "--plot", "/dev/full"}, ExitCode::plotUnwritable,
         "cannot write plot /dev/full: No space left on device"},
    };
    // Taken after SetUp, so the prepared files, the links and the folder sub count as present. The
    // cases share this folder and none may add to it.
    const std::set<std::string> before = files();
    for (const ErrorCase& c : cases) {
        const CommandResult result = run(expand(c.args), factoryFor(c.encoder));
        // These are EXPECT checks, so one failing case does not hide the ones after it; the case
        // name in each message tells them apart.
        EXPECT_EQ(result.code, static_cast<int>(c.code)) << c.name << ": " << result.err;
        EXPECT_EQ(result.out, "") << c.name;
        // The prefix must stand at the very start of stderr and the text must hold exactly one
        // line break, so a warning before the error or a second line after it fails the case.
        const std::string prefix = "velmora-render: error: ";
        EXPECT_EQ(result.err.rfind(prefix, 0), 0u) << c.name << ": " << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << c.name << ": " << result.err;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << c.name << ": " << result.err;
        // Catches temporary files and folders made for an output, such as new/deeper. The list is
        // not taken afresh between cases, so a file left by one case also fails those that follow;
        // look at the first failure.
        EXPECT_EQ(files(), before) << c.name << " left a file behind";
    }
    // The comparison of names cannot see a file whose contents were replaced. good.csv is the
    // target of several overwrite cases, directly, through ./ and ../ and through both links, so
    // its text is compared after all of them have run.
    const std::vector<std::uint8_t> keyframes = readBytes("good.csv");
    EXPECT_EQ(std::string(keyframes.begin(), keyframes.end()), "0,1,1\n1,2,2\n");
    // The same check for the state file, which the plot and the saved state were each told to
    // write over.
    const std::vector<std::uint8_t> state = readBytes("short.state");
    EXPECT_EQ(std::string(state.begin(), state.end()), "0123456789");
}
