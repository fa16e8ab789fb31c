// The monitor's process call, loaded from the bundle and driven as a host drives it, neither
// allocates nor locks once the first block has run: with Gain, Yaw and the equaliser automated in
// every block, blocks of 1 to 8192 frames, bypass switched, and a new HRTF set (loaded beforehand
// off the audio thread) taken over and cross-faded in. This program runs with the counting
// allocator and the counting mutex lock of the test support (AllocationWatch, LockWatch); the
// plug-in module resolves both to this program's definitions.
#include "AllocationWatch.h"
#include "LockWatch.h"
#include "MonitorFixture.h"
#include "ProcessBlock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;

class MonitorRealTime : public MonitorInstance {};


}  // namespace

TEST_F(MonitorRealTime, ProcessAllocatesNothingAndTakesNoLockAfterTheFirstBlock)
{
    start(*plugin);
    VST3Host::ProcessBlock block(16, 2, kMaxBlock, kRate);
    for (int c = 0; c < 16; ++c)
        for (int i = 0; i < kMaxBlock; ++i)
            block.audio.input(c)[i] = static_cast<float>((i * (c + 3)) % 97) / 97.0f - 0.5f;
    auto automate = [&](int b) {
        block.clear();
        block.addChange(1, 0, (b % 7) / 7.0);
        block.addChange(2, 0, (b % 11) / 11.0);
        block.addChange(2, 5 % kMaxBlock, (b % 13) / 13.0);
        block.addChange(3, 0, (b / 40) % 2);
        block.addChange(0x20000, 0, (b / 90) % 2 == 1 ? 1.0 : 0.0);
    };
    const int sizes[] = {1, 64, 512, 8192, 37, 100, 63, 2048};
    automate(0);
    ASSERT_EQ(block.run(*plugin->processor(), 512), kResultOk);

    // A new set, built off the audio thread; the process calls below take it over and fade.
    ASSERT_TRUE(loadState(*plugin, stateNaming(std::string(VELMORA_SOFA_FIXTURES) + "/ring.sofa")));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));

    AllocationWatch watch;
    LockWatch lockWatch;
    for (int b = 1; b <= 200; ++b) {
        automate(b);
        block.run(*plugin->processor(), sizes[b % 8]);
    }
    lockWatch.stop();
    watch.stop();
    EXPECT_EQ(watch.allocations(), 0);
    EXPECT_EQ(lockWatch.locks(), 0);
    EXPECT_NE(block.audio.output(0)[10], 0.0f);
}
