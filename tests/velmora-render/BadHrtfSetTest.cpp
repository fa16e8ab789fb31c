// HRTF sets that cannot serve a headphone rendering, refused by velmora-render with one line
// and exit code 16, and nothing written: sets the test writes (non-finite, silent, too few
// measurements at ear height, one ear, fewer samples than the dimensions promise, directions
// bunched too closely for the order), and --hrtf names that are no regular file.
#include "RenderError.h"
#include "RenderFixture.h"
#include "SofaWriter.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

using VelmoraRender::ExitCode;

namespace {

// `count` directions from 0 degrees, `step` apart, at ear height: an impulse in each ear.
SofaDescription impulses(int count, double step, double value = 0.5)
{
    SofaDescription d;
    d.samples = 16;
    for (int i = 0; i < count; ++i) {
        d.azimuths.push_back(i * step);
        d.elevations.push_back(0.0);
        d.radii.push_back(1.2);
        for (int ear = 0; ear < 2; ++ear)
            for (int n = 0; n < d.samples; ++n)
                d.data.push_back(n == 2 + ear ? value : 0.0);
    }
    return d;
}

}  // namespace

class BadHrtfSet : public RenderFixture {
protected:
    void SetUp() override
    {
        RenderFixture::SetUp();
        writeAudio("noise.wav", {noise(4800, 5)});
    }
};

TEST_F(BadHrtfSet, IsRefusedWithOneLineAndNothingIsWritten)
{
    SofaDescription nan = impulses(36, 10);
    nan.nanData = true;
    SofaDescription oneEar = impulses(36, 10);
    oneEar.receivers = 1;
    oneEar.data.resize(oneEar.data.size() / 2);
    SofaDescription short_ = impulses(36, 10);
    short_.data.resize(short_.data.size() - 20);
    const struct {
        std::string name;
        SofaDescription set;
        std::string order;
        std::string message;
    } cases[] = {
        {"nan.sofa", nan, "3", "its impulse responses hold samples that are not finite"},
        {"zero.sofa", impulses(36, 10, 0.0), "3", "its impulse responses are silent (the loudest sample is 0, below -120 dB)"},
        {"tiny.sofa", impulses(36, 10, 1e-300), "3", "its impulse responses are silent"},
        {"six.sofa", impulses(6, 60), "3",
         "it has 6 measurements at ear height (elevation within 5 degrees); order 3 needs at least 8"},
        {"bunched.sofa", impulses(12, 3), "3",
         "its 12 measurements at ear height leave a gap of 327 degrees, too wide for order 3"},
        {"one-ear.sofa", oneEar, "1", "HRTF set " + path("one-ear.sofa") + ": "},
        // ncgen fills what the data leaves out with netCDF's fill value, 9.97e36.
        {"short.sofa", short_, "1", "its impulse responses hold samples too large for a response (9.97e+36)"},
    };
    for (const auto& c : cases)
        ASSERT_TRUE(writeSofa(path(c.name), c.set)) << c.name;
    ASSERT_EQ(mkfifo(path("fifo.sofa").c_str(), 0600), 0);
    std::filesystem::create_directory(path("folder.sofa"));

    struct Refusal {
        std::string hrtf;
        std::string order;
        std::string message;
    };
    std::vector<Refusal> refusals;
    for (const auto& c : cases)
        refusals.push_back({path(c.name), c.order, c.message});
    refusals.push_back({path("fifo.sofa"), "3", "HRTF set " + path("fifo.sofa") + ": it is not a regular file"});
    refusals.push_back({path("folder.sofa"), "3", "HRTF set " + path("folder.sofa") + ": it is a folder, not a SOFA file"});
    refusals.push_back({"/dev/null", "3", "HRTF set /dev/null: it is not a regular file"});

    const std::set<std::string> before = files();
    for (const Refusal& r : refusals)
        for (const char* decoder : {"magls", "ring"}) {
            // The ring takes any set with measurements near its loudspeakers; the checks of the
            // file itself are the same for both.
            if (std::string(decoder) == "ring" && r.message.find("ear height") != std::string::npos)
                continue;
            const CommandResult result = run({path("noise.wav"), "-o", path("out.wav"), "--order", r.order,
                                              "--binaural", path("hp.wav"), "--hrtf", r.hrtf, "--decoder", decoder});
            EXPECT_EQ(result.code, static_cast<int>(ExitCode::badHrtf)) << r.hrtf << " " << decoder << ": " << result.err;
            EXPECT_NE(result.err.find(r.message), std::string::npos) << decoder << ": " << result.err;
            EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
            EXPECT_EQ(files(), before) << r.hrtf;
        }
}

// A set the test writes with the directions an order needs, and no more, renders.
TEST_F(BadHrtfSet, TheFewestDirectionsTheOrderNeedsAreEnough)
{
    ASSERT_TRUE(writeSofa(path("eight.sofa"), impulses(8, 45)));
    const CommandResult result = run({path("noise.wav"), "-o", path("out.wav"), "--binaural", path("hp.wav"), "--hrtf",
                                      path("eight.sofa")});
    ASSERT_EQ(result.code, 0) << result.err;
    for (const std::vector<float>& ear : readAudio("hp.wav").channels)
        for (float s : ear)
            ASSERT_TRUE(std::isfinite(s));
}
