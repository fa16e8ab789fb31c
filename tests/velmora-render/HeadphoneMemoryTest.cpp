// The headphone rendering and the loudness meters stream too: with --binaural a render eight
// times as long makes exactly as many allocations, none of them larger.
#include "AllocationWatch.h"
#include "RenderFixture.h"

#include <gtest/gtest.h>

class HeadphoneMemory : public RenderFixture {
protected:
    std::pair<long, std::size_t> renderOf(const std::string& input)
    {
        AllocationWatch watch;
        const CommandResult result =
            run({path(input), "-o", path("out.wav"), "--orbit", "1", "--binaural", path("hp.wav"), "-q"});
        watch.stop();
        EXPECT_EQ(result.code, 0) << result.err;
        return {watch.allocations(), watch.largest()};
    }
};

TEST_F(HeadphoneMemory, ALongerFileNeedsNoMoreAllocationsAndNoLargerOnes)
{
    const int rate = 8000;
    writeAudio("short.wav", {noise(2 * rate, 1)}, rate);
    writeAudio("long.wav", {noise(16 * rate, 2)}, rate);
    renderOf("short.wav");  // the first run also makes the libraries' one-time allocations
    const auto small = renderOf("short.wav");
    const auto large = renderOf("long.wav");
    EXPECT_EQ(large.first, small.first);
    EXPECT_EQ(large.second, small.second);
}
