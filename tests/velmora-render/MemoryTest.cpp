// The renderer streams: a render eight times as long makes exactly as many allocations, none of
// them larger, so memory is fixed by the block and chunk sizes and never by the file's length.
// A counting global operator new observes every allocation of this test program while a flag is
// set (its own program, so that the other tests do not run with the replacement).
#include "DirectionPlot.h"
#include "RenderFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

using VelmoraRender::kMapAzimuths;
using VelmoraRender::PlotGeometry;

// The replacements below pair malloc with free on purpose; the compiler cannot see that
// operator new and operator delete here are one pair.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<bool> observing{false};
std::atomic<long> allocationCount{0};
std::atomic<std::size_t> largestAllocation{0};
}  // namespace

void* operator new(std::size_t size)
{
    if (observing.load()) {
        allocationCount.fetch_add(1);
        std::size_t largest = largestAllocation.load();
        while (size > largest && !largestAllocation.compare_exchange_weak(largest, size)) {
        }
    }
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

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
        allocationCount = 0;
        largestAllocation = 0;
        observing = true;
        const CommandResult result = run({path(input), "-o", path("out.wav"), "--orbit", "1", "--plot",
                                          path("map.png"), "--save-state", path("state.bin"), "-q"});
        observing = false;
        EXPECT_EQ(result.code, 0) << result.err;
        return {allocationCount.load(), largestAllocation.load()};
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
