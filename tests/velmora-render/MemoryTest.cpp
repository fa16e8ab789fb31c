// The renderer streams: a render eight times as long makes exactly as many allocations, none of
// them larger, so memory is fixed by the block and chunk sizes and never by the file's length;
// with --binaural the headphone rendering and the loudness meters stream too.
// The counting allocator of the test support (AllocationWatch) observes every allocation of this
// test program (its own program, so that the other tests do not run with the replacement).
#include "AllocationWatch.h"
#include "DirectionPlot.h"
#include "RenderFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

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
    // The footprint of rendering `input` with an orbit and the given further outputs.
    Footprint renderOf(const std::string& input, const std::vector<std::string>& outputs)
    {
        std::vector<std::string> arguments = {path(input), "-o", path("out.wav"), "--orbit", "1", "-q"};
        arguments.insert(arguments.end(), outputs.begin(), outputs.end());
        AllocationWatch watch;
        const CommandResult result = run(arguments);
        watch.stop();
        EXPECT_EQ(result.code, 0) << result.err;
        return {watch.allocations(), watch.largest()};
    }

    // A short and an eight times longer render with the same outputs: the longer one's footprint.
    Footprint longerThanShort(const std::vector<std::string>& outputs)
    {
        const int rate = 8000;
        writeAudio("short.wav", {noise(2 * rate, 1)}, rate);
        writeAudio("long.wav", {noise(16 * rate, 2)}, rate);
        renderOf("short.wav", outputs);  // the first run also makes the libraries' one-time allocations
        const Footprint small = renderOf("short.wav", outputs);
        const Footprint large = renderOf("long.wav", outputs);
        EXPECT_EQ(large.allocations, small.allocations);
        EXPECT_EQ(large.largest, small.largest);
        return large;
    }
};

TEST_F(RenderMemory, ALongerFileNeedsNoMoreAllocationsAndNoLargerOnes)
{
    const Footprint large = longerThanShort({"--plot", path("map.png"), "--save-state", path("state.bin")});
    // The largest buffer is the decoded map, fixed by the width of the plot.
    EXPECT_LE(large.largest, sizeof(double) * PlotGeometry::kMapWidth * kMapAzimuths);
}

TEST_F(RenderMemory, WithHeadphonesALongerFileNeedsNoMoreAllocationsAndNoLargerOnes)
{
    longerThanShort({"--binaural", path("hp.wav")});
}
