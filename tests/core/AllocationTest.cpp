// The encoder's block path must not allocate once the first block has run; the program runs with
// the counting allocator (AllocationWatch) of the test support.
#include "AllocationWatch.h"
#include "EncoderHarness.h"

#include <gtest/gtest.h>

TEST(PluginCoreRealTime, BlocksAllocateNothingAfterTheFirst)
{
    for (uint32_t format : {formatAmbisonics1, formatAmbisonics3, formatStereo}) {
        EncoderHarness h(format, 512);
        h.reset();
        h.fillInput(0.5f);
        h.run();
        AllocationWatch watch;
        for (int block = 0; block < 50; ++block) {
            h.core.setPIParamValue(ControlID::kX, -4.0 + block * 0.1);
            h.core.setPIParamValue(ControlID::kNFC, block * 0.05);
            h.run();
        }
        watch.stop();
        EXPECT_EQ(watch.allocations(), 0) << "format " << format;
    }
}
