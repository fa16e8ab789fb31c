// The monitor's saved state through the bundle: the versioned blob and what it holds (Gain, Yaw,
// Equaliser, Bypass, the HRTF set's file), a round trip into a fresh instance, blobs that are
// not the monitor's (each refused, leaving the defaults working), and a set the machine does not
// have or cannot use (the default plays, the state still names the file).
#include "MonitorFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

class MonitorState : public MonitorInstance {};

std::string fixture(const char* name) { return std::string(VELMORA_SOFA_FIXTURES) + "/" + name; }

}  // namespace

TEST_F(MonitorState, AFreshBlobIsVersionedAndNamesTheDefaultSet)
{
    EXPECT_EQ(saveState(*plugin), monitorBlob(kMonitorStateVersion, kMonitorDefaults, 0, ""));
}

TEST_F(MonitorState, ValuesBypassAndTheSetsFileSurviveARoundTrip)
{
    const std::vector<uint8_t> saved = monitorBlob(kMonitorStateVersion, {-6.0, 45.0, 0.0, 5.0}, 1, fixture("ring.sofa"));
    ASSERT_TRUE(loadState(*plugin, saved));
    EXPECT_EQ(saveState(*plugin), saved);
    auto fresh = makeInstance();
    ASSERT_TRUE(loadState(*fresh, saveState(*plugin)));
    EXPECT_EQ(saveState(*fresh), saved);
    EXPECT_NEAR(fresh->controller()->getParamNormalized(1), 18.0 / 36.0, 1e-9);
    EXPECT_NEAR(fresh->controller()->getParamNormalized(2), 225.0 / 360.0, 1e-9);
    EXPECT_EQ(fresh->controller()->getParamNormalized(3), 0.0);
    EXPECT_EQ(fresh->controller()->getParamNormalized(0x20000), 1.0);
}

TEST_F(MonitorState, BlobsThatAreNotTheMonitorsAreRefusedWhole)
{
    const std::vector<uint8_t> good = monitorBlob(kMonitorStateVersion, {-6.0, 45.0, 0.0, 5.0}, 1, "/x.sofa");
    std::vector<std::vector<uint8_t>> bad = {
        {},
        monitorBlob(0, {-6.0, 45.0, 0.0, 5.0}, 1, "/x.sofa"),           // another version (the encoder's word)
        monitorBlob(kMonitorStateVersion + 1, {-6.0, 45.0, 0.0, 5.0}, 1, "/x.sofa"),
        monitorBlob(kMonitorStateVersion, {-6.0, 45.0, 0.0, 5.0}, 1, "/x.sofa", 1),  // the path's length disagrees
        monitorBlob(kMonitorStateVersion, {-6.0, 45.0, 0.0, 5.0}, 1, "/x.sofa", -1),
        monitorBlob(kMonitorStateVersion, {-6.0, 45.0, 0.0, 5.0}, 1, std::string("/x\0y.sofa", 9)),
        monitorBlob(kMonitorStateVersion, {-6.0, 45.0, 0.0, 5.0}, 1, std::string(5000, 'a')),  // a path too long
    };
    for (size_t cut = 1; cut < good.size(); cut += 3)
        bad.emplace_back(good.begin(), good.begin() + static_cast<long>(cut));
    std::vector<uint8_t> hugeTrailer = good;
    hugeTrailer[8 + 32 + 2 + 2] = 0x10;  // a trailer of over a megabyte
    bad.push_back(hugeTrailer);

    start(*plugin);
    const Channels mix = orbitingNoise(4800, kRate, 1.0, 21);
    const Channels before = run(*plugin, mix, {480});
    for (const auto& bytes : bad) {
        EXPECT_FALSE(loadState(*plugin, bytes)) << bytes.size() << " bytes";
        EXPECT_EQ(saveState(*plugin), monitorBlob(kMonitorStateVersion, kMonitorDefaults, 0, "")) << bytes.size() << " bytes";
    }
    // Still the same rendering (once the first run's history has rung out of the filters).
    run(*plugin, mix, {480});
    const Channels after = run(*plugin, mix, {480});
    EXPECT_LT(largestDifference(before, after, 1200), 1e-6);
}

TEST_F(MonitorState, ASetThisMachineCannotUsePlaysTheDefaultAndKeepsItsName)
{
    for (const std::string& path : {std::string("/nonexistent/studio-head.sofa"), fixture("elevated.sofa")}) {
        auto instance = makeInstance();
        const std::vector<uint8_t> saved = monitorBlob(kMonitorStateVersion, kMonitorDefaults, 0, path);
        ASSERT_TRUE(loadState(*instance, saved)) << path;
        start(*instance);
        EXPECT_EQ(saveState(*instance), saved) << "the project still names " << path;
        auto reference = makeInstance();
        start(*reference);
        const Channels mix = orbitingNoise(9600, kRate, 1.0, 23);
        EXPECT_LT(largestDifference(run(*instance, mix, {512}), run(*reference, mix, {512}), 0), 1e-7) << path;
    }
}

TEST_F(MonitorState, AnotherSetIsCrossFadedInWhileProcessingGoesOn)
{
    // The same mix through three instances: one switched from the default set to the ring set
    // while it plays, one on each set throughout.
    auto kemar = makeInstance();
    auto ring = makeInstance();
    ASSERT_TRUE(loadState(*ring, monitorBlob(kMonitorStateVersion, kMonitorDefaults, 0, fixture("ring.sofa"))));
    for (auto* instance : {plugin.get(), kemar.get(), ring.get()})
        start(*instance);
    constexpr int kFrames = 96000;
    const Channels mix = orbitingNoise(kFrames, kRate, 1.0, 29);
    const Channels onKemar = run(*kemar, mix, {512});
    const Channels onRing = run(*ring, mix, {512});

    Channels heard(2, std::vector<float>(kFrames));
    const int kSwitch = 24000;
    for (int done = 0; done < kFrames; done += 512) {
        if (done >= kSwitch && done < kSwitch + 512) {
            ASSERT_TRUE(loadState(*plugin, monitorBlob(kMonitorStateVersion, kMonitorDefaults, 0, fixture("ring.sofa"))));
        }
        Channels part(16);
        for (size_t c = 0; c < 16; ++c)
            part[c].assign(mix[c].begin() + done, mix[c].begin() + std::min(done + 512, kFrames));
        const Channels out = run(*plugin, part, {512});
        for (size_t ear = 0; ear < 2; ++ear)
            std::copy(out[ear].begin(), out[ear].end(), heard[ear].begin() + done);
        if (done >= kSwitch)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // The default set until the switch, the ring set (with the whole history of the mix) after it.
    Channels first(2), last(2), kemarFirst(2), ringLast(2);
    for (size_t ear = 0; ear < 2; ++ear) {
        first[ear].assign(heard[ear].begin(), heard[ear].begin() + kSwitch);
        kemarFirst[ear].assign(onKemar[ear].begin(), onKemar[ear].begin() + kSwitch);
        last[ear].assign(heard[ear].end() - 24000, heard[ear].end());
        ringLast[ear].assign(onRing[ear].end() - 24000, onRing[ear].end());
    }
    EXPECT_LT(largestDifference(first, kemarFirst, 0), 1e-7);
    EXPECT_LT(largestDifference(last, ringLast, 0), 1e-6);
    // No click: no step between samples larger than either set's own.
    auto largestStep = [](const Channels& x) {
        double step = 0.0;
        for (const auto& ear : x)
            for (size_t i = 1; i < ear.size(); ++i)
                step = std::max(step, std::fabs(static_cast<double>(ear[i]) - ear[i - 1]));
        return step;
    };
    EXPECT_LE(largestStep(heard), 1.05 * std::max(largestStep(onKemar), largestStep(onRing)));
}
