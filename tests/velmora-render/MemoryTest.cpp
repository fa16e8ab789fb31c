// The renderer streams: a render eight times as long makes exactly as many allocations, none of
// them larger, so memory is fixed by the block and chunk sizes and never by the file's length.
// The counting allocator of the test support (AllocationWatch) observes every allocation of this
// test program (its own program, so that the other tests do not run with the replacement).
#include "AllocationWatch.h"
#include "DirectionPlot.h"
#include "RenderFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

using VelmoraRender::kMapAzimuths;
using VelmoraRender::PlotGeometry;

namespace {

struct Footprint {
    long allocations;
    std::size_t largest;
};

}  // namespace

class RenderMemory : public RenderFixture {
protected:
    Footprint renderOf(const std::string& input)
    {
        AllocationWatch watch;
        const CommandResult result = run({path(input), "-o", path("out.wav"), "--orbit", "1", "--plot",
                                          path("map.png"), "--save-state", path("state.bin"), "-q"});
        watch.stop();
        EXPECT_EQ(result.code, 0) << result.err;
        return {watch.allocations(), watch.largest()};
    }
};

TEST_F(RenderMemory, ALongerFileNeedsNoMoreAllocationsAndNoLargerOnes)
{
    const int rate = 8000;
    writeAudio("short.wav", {noise(2 * rate, 1)}, rate);
    writeAudio("long.wav", {noise(16 * rate, 2)}, rate);
    renderOf("short.wav");  // the first run also makes the libraries' one-time allocations
    const Footprint small = renderOf("short.wav");
    const Footprint large = renderOf("long.wav");
    EXPECT_EQ(large.allocations, small.allocations);
    EXPECT_EQ(large.largest, small.largest);
    // The largest buffer is the decoded map, fixed by the width of the plot.
    EXPECT_LE(large.largest, sizeof(double) * PlotGeometry::kMapWidth * kMapAzimuths);
}
