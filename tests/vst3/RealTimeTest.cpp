// The plug-in's process call, loaded from the bundle and driven as a host drives it, must not
// allocate or lock once the first block has run, with automation and MIDI in every block. This
// test program runs with the counting allocator and the counting mutex lock of the test support
// (AllocationWatch, LockWatch); the plug-in module resolves both to this program's definitions.
#include "AllocationWatch.h"
#include "BundleFixture.h"
#include "LockWatch.h"
#include "ProcessBlock.h"
#include "VelmoraParameters.h"

#include <gtest/gtest.h>

namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;

class RealTime : public HostedInstance {};

}  // namespace

TEST_F(RealTime, ProcessAllocatesNothingAndTakesNoLockAfterTheFirstBlock)
{
    constexpr int32 kBlock = 512;
    ASSERT_TRUE(plugin->setupProcessing(48000.0, kBlock));
    ASSERT_TRUE(plugin->setActive(true));
    ASSERT_TRUE(plugin->setProcessing(true));
    VST3Host::ProcessBlock block(1, 16, kBlock, 48000.0);
    for (int32 i = 0; i < kBlock; ++i)
        block.audio.input(0)[i] = static_cast<float>(i % 50) / 50.0f;

    auto automate = [&](int b) {
        block.clear();
        block.addChange(2, 0, 0.5 + 0.4 * ((b % 7) / 7.0));
        block.addChange(2, kBlock - 1, 0.5 - 0.4 * ((b % 5) / 5.0));
        block.addChange(3, 100, (b % 9) / 9.0);
        block.addChange(ControlID::kNFC, 0, (b % 3) / 3.0);
        block.addChange(1007, 0, (b % 11) / 11.0);  // a proxy controller: a MIDI event
        block.addChange(1129, 0, 0.5);
        block.addNoteOn(b % kBlock, 60, 0.8f);
        block.addNoteOn(kBlock - 1, 64, 0.3f);
    };
    automate(0);
    ASSERT_EQ(block.run(*plugin->processor(), kBlock), kResultOk);

    // The counters see what the module does: a new instance allocates, and a controller edit
    // locks (the parameter's change notice).
    {
        AllocationWatch watch;
        LockWatch lockWatch;
        auto other = makeInstance();
        plugin->controller()->setParamNormalized(2, 0.3);
        lockWatch.stop();
        watch.stop();
        ASSERT_GT(watch.allocations(), 0);
        ASSERT_GT(lockWatch.locks(), 0);
    }

    AllocationWatch watch;
    LockWatch lockWatch;
    for (int b = 1; b <= 300; ++b) {
        automate(b);
        block.run(*plugin->processor(), b % 4 == 0 ? kBlock / 2 : kBlock);
    }
    lockWatch.stop();
    watch.stop();
    EXPECT_EQ(watch.allocations(), 0);
    EXPECT_EQ(lockWatch.locks(), 0);
    EXPECT_NE(block.audio.output(3)[10], 0.0f);
}
