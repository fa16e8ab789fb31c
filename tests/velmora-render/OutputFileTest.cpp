// Where velmora-render's outputs go: a device or FIFO is written in place (a FIFO gets the same
// bytes a file would), a symbolic link is written through to its target and stays a link, a
// write-protected file is refused and kept, and a render in progress has no name in the folder
// until it is complete, not even when it is killed.
#include "PendingFile.h"
#include "PinnedCores.h"
#include "RenderError.h"
#include "RenderFixture.h"
#include "RendererProcess.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <csignal>
#include <filesystem>
#include <functional>
#include <optional>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using VelmoraRender::ExitCode;
using VelmoraRender::PendingFile;

namespace {

// Everything written into the FIFO `name` while `writer` runs.
std::string readFifo(const std::string& name, const std::function<void()>& writer)
{
    std::string bytes;
    std::thread reader([&] {
        const int fd = open(name.c_str(), O_RDONLY | O_CLOEXEC);
        char buffer[65536];
        for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;)
            bytes.append(buffer, static_cast<std::size_t>(got));
        close(fd);
    });
    writer();
    // Releases the reader should the writer never have opened the FIFO.
    const int release = open(name.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (release >= 0)
        close(release);
    reader.join();
    return bytes;
}

// Opens the FIFO `name` for writing once its reader has it open, waiting up to 30 s.
int openFifoForWriting(const std::string& name)
{
    for (int attempt = 0; attempt < 3000; ++attempt) {
        const int fd = open(name.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
            return fd;
        }
        usleep(10000);
    }
    return -1;
}

// A mono float WAV header that promises `frames` frames.
std::string wavHeader(std::uint32_t frames, std::uint32_t rate = 48000)
{
    auto le = [](std::uint32_t v, int bytes) {
        std::string s;
        for (int i = 0; i < bytes; ++i)
            s += static_cast<char>(v >> (8 * i) & 0xFF);
        return s;
    };
    return "RIFF" + le(36 + 4 * frames, 4) + "WAVEfmt " + le(16, 4) + le(3, 2) + le(1, 2) + le(rate, 4) +
           le(4 * rate, 4) + le(4, 2) + le(32, 2) + "data" + le(4 * frames, 4);
}

std::string floatBytes(const std::vector<float>& samples)
{
    return std::string(reinterpret_cast<const char*>(samples.data()), samples.size() * sizeof(float));
}

bool isA(const std::string& path, mode_t type)
{
    struct stat status;
    return lstat(path.c_str(), &status) == 0 && (status.st_mode & S_IFMT) == type;
}

}  // namespace

class Outputs : public RenderFixture {
protected:
    std::string writeBytes(const std::string& name, const std::string& bytes) { return writeText(name, bytes); }
    std::string text(const std::string& name) const
    {
        const std::vector<std::uint8_t> bytes = readBytes(name);
        return std::string(bytes.begin(), bytes.end());
    }
};

TEST_F(Outputs, DevNullTakesTheAudioAndStaysTheDevice)
{
    writeAudio("in.wav", {noise(20000, 1)});
    const CommandResult result = run({path("in.wav"), "-o", "/dev/null", "--plot", path("map.png"), "-q"});
    ASSERT_EQ(result.code, 0) << result.err;
    EXPECT_TRUE(isA("/dev/null", S_IFCHR));
    EXPECT_EQ(files(), (std::set<std::string>{"in.wav", "map.png"}));
    for (const auto& entry : std::filesystem::directory_iterator("/dev"))
        EXPECT_NE(entry.path().filename().string().rfind(".null.", 0), 0u) << entry.path();
}

// The header goes out first with the length, then the samples: the same bytes as a file.
TEST_F(Outputs, AFifoGetsTheBytesOfTheFile)
{
    const struct {
        const char* name;
        std::size_t frames;
        std::vector<std::string> options;
    } cases[] = {
        {"third order, float", 20000, {"--order", "3"}},
        {"second order, 24-bit, an odd number of bytes", 3001, {"--order", "2", "--subtype", "pcm24"}},
        {"FuMa", 5000, {"--order", "1", "--fuma"}},
    };
    for (const auto& c : cases) {
        writeAudio("in.wav", {noise(c.frames, 2)});
        std::vector<std::string> args = {path("in.wav")};
        args.insert(args.end(), c.options.begin(), c.options.end());
        render(args, "file.wav");
        ASSERT_EQ(mkfifo(path("stream.wav").c_str(), 0644), 0);
        args.insert(args.end(), {"-o", path("stream.wav"), "-q"});
        CommandResult result;
        const std::string streamed = readFifo(path("stream.wav"), [&] { result = run(args); });
        ASSERT_EQ(result.code, 0) << c.name << ": " << result.err;
        EXPECT_TRUE(isA(path("stream.wav"), S_IFIFO)) << c.name;
        EXPECT_TRUE(streamed == text("file.wav")) << c.name << ": " << streamed.size() << " bytes against "
                                                  << readBytes("file.wav").size();
        std::filesystem::remove(path("stream.wav"));
    }
}

// An input read from a pipe may end before its header said; a stream out still ends where its
// header said, with silence.
TEST_F(Outputs, AStreamFromAPipeThatEndsEarlyKeepsTheLengthItsHeaderAnnounced)
{
    const std::vector<float> given = noise(2500, 3);
    writeBytes("short.wav", wavHeader(2500) + floatBytes(given));
    const Channels expected = render({path("short.wav"), "--order", "1"}, "file.wav");
    ASSERT_EQ(mkfifo(path("in.wav").c_str(), 0644), 0);
    ASSERT_EQ(mkfifo(path("out.wav").c_str(), 0644), 0);
    CommandResult result;
    const std::string streamed = readFifo(path("out.wav"), [&] {
        std::thread feeder([&] {
            const int fd = openFifoForWriting(path("in.wav"));
            const std::string bytes = wavHeader(4000) + floatBytes(given);
            EXPECT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
            close(fd);
        });
        result = run({path("in.wav"), "-o", path("out.wav"), "--order", "1", "-q"});
        feeder.join();
    });
    ASSERT_EQ(result.code, 0) << result.err;
    writeBytes("streamed.wav", streamed);
    const AudioFile file = readAudio("streamed.wav");
    ASSERT_EQ(file.info.frames, 4000);
    ASSERT_EQ(file.channels.size(), 4u);
    for (std::size_t c = 0; c < 4; ++c)
        for (std::size_t i = 0; i < 4000; ++i)
            ASSERT_EQ(file.channels[c][i], i < 2500 ? expected[c][i] : 0.0f) << "channel " << c << " frame " << i;
}

TEST_F(Outputs, ASymbolicLinkIsWrittenThroughAndStaysALink)
{
    std::filesystem::create_directory(path("elsewhere"));
    writeAudio("in.wav", {noise(3000, 4)});
    const Channels expected = render({path("in.wav")}, "expected.wav");
    writeText("old.wav", "an older render");
    const struct {
        const char* link;
        std::string pointsTo;  // as the link holds it
        const char* target;    // what gets the render
    } cases[] = {
        {"relative.wav", "old.wav", "old.wav"},
        {"dangling.wav", path("elsewhere/new.wav"), "elsewhere/new.wav"},
        {"chain.wav", "relative.wav", "old.wav"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(symlink(c.pointsTo.c_str(), path(c.link).c_str()), 0) << c.link;
        const CommandResult result = run({path("in.wav"), "-o", path(c.link), "-q"});
        ASSERT_EQ(result.code, 0) << c.link << ": " << result.err;
        EXPECT_TRUE(isA(path(c.link), S_IFLNK)) << c.link;
        EXPECT_EQ(std::filesystem::read_symlink(path(c.link)).string(), c.pointsTo) << c.link;
        EXPECT_EQ(firstDifference(readAudio(c.target).channels, expected), "") << c.link;
        std::filesystem::remove(path(c.target));
        writeText("old.wav", "an older render");
    }
    EXPECT_EQ(files(), (std::set<std::string>{"in.wav", "expected.wav", "old.wav", "relative.wav", "dangling.wav",
                                              "chain.wav", "elsewhere"}));
    EXPECT_TRUE(std::filesystem::is_empty(path("elsewhere")));
}

TEST_F(Outputs, AWriteProtectedFileIsRefusedAndKept)
{
    writeAudio("in.wav", {noise(3000, 5)});
    writeText("kept", "the user's own file");
    ASSERT_EQ(chmod(path("kept").c_str(), 0444), 0);
    ASSERT_EQ(symlink("kept", path("link").c_str()), 0);
    const struct {
        std::vector<std::string> args;
        ExitCode code;
        const char* named;
    } cases[] = {
        {{"-o", path("kept")}, ExitCode::outputUnwritable, "kept"},
        {{"-o", path("link")}, ExitCode::outputUnwritable, "link"},
        {{"-o", path("out.wav"), "--plot", path("kept")}, ExitCode::plotUnwritable, "kept"},
        {{"-o", path("out.wav"), "--save-state", path("link")}, ExitCode::outputUnwritable, "link"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {path("in.wav")};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const CommandResult result = run(args);
        EXPECT_EQ(result.code, static_cast<int>(c.code)) << c.named << ": " << result.err;
        EXPECT_EQ(result.err, "velmora-render: error: cannot write " + path(c.named) + ": it is write-protected\n");
        EXPECT_EQ(text("kept"), "the user's own file");
        EXPECT_EQ(files(), (std::set<std::string>{"in.wav", "kept", "link"}));
    }
}

// Until commit the unnamed staging has no name at all and the hidden one a hidden name; either
// vanishes without commit, and a commit replaces the old file in one step.
TEST_F(Outputs, NeitherStagingShowsTheFileBeforeCommitAndBothReplaceTheOldOne)
{
    for (PendingFile::Staging staging : {PendingFile::Staging::unnamed, PendingFile::Staging::hidden}) {
        const bool hidden = staging == PendingFile::Staging::hidden;
        writeText("file.txt", "old");
        {
            PendingFile pending(path("file.txt"), ExitCode::outputUnwritable, staging);
            pending.writeAll({'n', 'e', 'w'});
            const std::set<std::string> names = files();
            ASSERT_EQ(names.size(), hidden ? 2u : 1u);
            if (hidden) {
                EXPECT_EQ(names.begin()->rfind(".file.txt.", 0), 0u) << *names.begin();
            }
            EXPECT_EQ(text("file.txt"), "old");
        }
        EXPECT_EQ(files(), std::set<std::string>{"file.txt"});
        EXPECT_EQ(text("file.txt"), "old");
        for (const char* name : {"file.txt", "new.txt"}) {
            PendingFile pending(path(name), ExitCode::outputUnwritable, staging);
            pending.writeAll({'n', 'e', 'w'});
            pending.commit();
            EXPECT_EQ(text(name), "new") << name;
        }
        EXPECT_EQ(files(), (std::set<std::string>{"file.txt", "new.txt"}));
        std::filesystem::remove(path("file.txt"));
        std::filesystem::remove(path("new.txt"));
    }
}

// Room set aside for a file goes back when it is committed, with either staging, under a new
// name or over an old file: what stays is the room of what was written.
TEST_F(Outputs, RoomSetAsideBeyondWhatWasWrittenGoesBackAtCommit)
{
    for (PendingFile::Staging staging : {PendingFile::Staging::unnamed, PendingFile::Staging::hidden})
        for (const char* name : {"new.bin", "old.bin"}) {
            writeText("old.bin", std::string(100000, 'x'));
            PendingFile pending(path(name), ExitCode::outputUnwritable, staging);
            pending.reserve(1 << 20);
            pending.writeAll(std::vector<std::uint8_t>(5000, 7));
            pending.commit();
            struct stat status;
            ASSERT_EQ(stat(path(name).c_str(), &status), 0);
            EXPECT_EQ(status.st_size, 5000) << name;
            // Two blocks of 4096 bytes hold it; a megabyte was set aside.
            EXPECT_LE(status.st_blocks * 512, 2 * std::max<long>(status.st_blksize, 4096)) << name;
            EXPECT_EQ(readBytes(name), std::vector<std::uint8_t>(5000, 7)) << name;
            std::filesystem::remove(path(name));
        }
}

// A render killed in the instant between naming its file and renaming it over the old one leaves
// a hidden file that names its process; the next render to that name removes those of processes
// that are gone, and nothing else.
TEST_F(Outputs, TheHiddenFilesOfAKilledRenderAreRemovedByTheNext)
{
    const pid_t gone = fork();
    if (gone == 0)
        _exit(0);
    ASSERT_GT(gone, 0);
    ASSERT_EQ(waitpid(gone, nullptr, 0), gone);
    const std::string dead = ".out.wav.velmora-" + std::to_string(gone) + "-0badcafe";
    const std::string deadStaged = ".out.wav.velmora-" + std::to_string(gone) + "-Ab12Cd";
    const std::string alive = ".out.wav.velmora-" + std::to_string(getpid()) + "-00c0ffee";
    const std::string otherOutput = ".map.png.velmora-" + std::to_string(gone) + "-0badcafe";
    const std::vector<std::string> kept = {alive, otherOutput, ".out.wav.velmora-notapid", ".out.wav.keep"};
    for (const std::string& name : kept)
        writeText(name, "someone's");
    writeText(dead, "left by a killed render");
    writeText(deadStaged, "left by a killed render");
    writeAudio("in.wav", {noise(2000, 9)});
    for (PendingFile::Staging staging : {PendingFile::Staging::unnamed, PendingFile::Staging::hidden}) {
        writeText(dead, "left by a killed render");
        PendingFile pending(path("out.wav"), ExitCode::outputUnwritable, staging);
        EXPECT_FALSE(std::filesystem::exists(path(dead)));
        EXPECT_FALSE(std::filesystem::exists(path(deadStaged)));
        for (const std::string& name : kept)
            EXPECT_TRUE(std::filesystem::exists(path(name))) << name;
    }
    writeText(dead, "left by a killed render");
    const CommandResult result = run({path("in.wav"), "-o", path("out.wav"), "-q"});
    ASSERT_EQ(result.code, 0) << result.err;
    std::set<std::string> expected(kept.begin(), kept.end());
    expected.insert({"in.wav", "out.wav"});
    EXPECT_EQ(files(), expected);
}

// SIGKILL gives the renderer no chance to clean up: only files without a name stay out of sight.
// The input is a FIFO fed a second of a longer file, so the render stops half-way at a known
// point, its output's staging file holding several chunks.
TEST_F(Outputs, AKilledRenderLeavesNothingBehind)
{
    ASSERT_EQ(mkfifo(path("in.wav").c_str(), 0644), 0);
    RendererProcess renderer({path("in.wav"), "-o", path("out.wav"), "--plot", path("map.png"), "--save-state",
                              path("state.bin"), "--plugin", VELMORA_BUNDLE_PATH, "-q"});
    const int fd = openFifoForWriting(path("in.wav"));
    ASSERT_GE(fd, 0) << renderer.err();
    const std::string bytes = wavHeader(480000) + floatBytes(noise(48000, 6));
    ASSERT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    const long long chunk = 8192LL * 16 * sizeof(float);
    EXPECT_GE(renderer.waitForOpenFileIn(folder(), 2 * chunk, 30.0), 2 * chunk) << renderer.err();
    kill(renderer.pid(), SIGKILL);
    EXPECT_EQ(renderer.wait(), 128 + SIGKILL);
    close(fd);
    EXPECT_EQ(files(), std::set<std::string>{"in.wav"});
}

// A FIFO that no one reads: the render waits for a reader, and SIGINT or SIGTERM end the wait
// at once with the truth: nothing was written, and a reader that comes later gets nothing.
TEST_F(Outputs, AFifoWithoutAReaderWaitsUntilASignalEndsTheWait)
{
    writeAudio("in.wav", {noise(4800, 8)});
    for (const int signal : {SIGINT, SIGTERM}) {
        ASSERT_EQ(mkfifo(path("out.wav").c_str(), 0644), 0);
        RendererProcess renderer({path("in.wav"), "-o", path("out.wav"), "--plot", path("map.png"), "--plugin",
                                  VELMORA_BUNDLE_PATH, "-q"});
        // Its input open, its handlers are in place; the FIFO comes next (or already waits).
        ASSERT_GT(renderer.waitForOpenFileIn(folder(), 1, 30.0), 0) << renderer.err();
        kill(renderer.pid(), signal);
        usleep(200000);
        // A reader after the signal finds no writer (a renderer still waiting would now write).
        const int reader = open(path("out.wav").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(reader, 0);
        std::string bytes;
        pollfd ready{reader, POLLIN, 0};
        while (poll(&ready, 1, 300) == 1) {
            char buffer[4096];
            const ssize_t got = read(reader, buffer, sizeof buffer);
            if (got <= 0)
                break;
            bytes.append(buffer, static_cast<std::size_t>(got));
        }
        close(reader);
        EXPECT_EQ(renderer.wait(), static_cast<int>(ExitCode::interrupted)) << signal;
        EXPECT_EQ(bytes.size(), 0u) << signal;
        EXPECT_NE(renderer.err().find("velmora-render: error: interrupted while " + path("out.wav") +
                                      " waited for a reader; nothing was written"),
                  std::string::npos)
            << renderer.err();
        EXPECT_EQ(files(), (std::set<std::string>{"in.wav", "out.wav"}));
        std::filesystem::remove(path("out.wav"));
    }
}

// A FIFO whose reader leaves: the render ends with the write error, not killed by SIGPIPE, and
// removes its other unfinished outputs, whether it writes on a thread of its own or in line (on
// one core, or on two at first order, where the meter takes the other).
TEST_F(Outputs, AFifoWhoseReaderLeavesEndsTheRenderWithAnError)
{
    writeAudio("in.wav", {noise(48000, 7)});
    const std::size_t allowed = allowedCores().size();
    const struct {
        std::size_t cores;
        const char* order;
    } cases[] = {{1, "3"}, {2, "1"}, {allowed, "3"}};
    for (const auto& c : cases) {
        if (c.cores > allowed)
            continue;
        ASSERT_EQ(mkfifo(path("out.wav").c_str(), 0644), 0);
        const int reader = open(path("out.wav").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(reader, 0);
        std::optional<PinnedCores> pinned(std::in_place, c.cores);
        ASSERT_TRUE(pinned->pinned());
        RendererProcess renderer({path("in.wav"), "-o", path("out.wav"), "--order", c.order, "--plot",
                                  path("map.png"), "--plugin", VELMORA_BUNDLE_PATH, "-q"});
        pinned.reset();
        // The render fills the pipe and waits for room; the reader leaves without reading.
        pollfd ready{reader, POLLIN, 0};
        EXPECT_EQ(poll(&ready, 1, 30000), 1) << renderer.err();
        close(reader);
        EXPECT_EQ(renderer.wait(), static_cast<int>(ExitCode::outputUnwritable)) << c.cores << " cores";
        EXPECT_NE(renderer.err().find("velmora-render: error: cannot write " + path("out.wav") + ": "),
                  std::string::npos)
            << c.cores << " cores: " << renderer.err();
        EXPECT_EQ(files(), (std::set<std::string>{"in.wav", "out.wav"})) << c.cores << " cores";
        std::filesystem::remove(path("out.wav"));
    }
}
