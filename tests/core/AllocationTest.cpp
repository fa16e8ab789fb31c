// The encoder's block path must not allocate once the first block has run: a counting global
// operator new in this test program observes every allocation while a flag is set.
#include "EncoderHarness.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

// The replacements below pair malloc with free on purpose; the compiler cannot see that
// operator new and operator delete here are one pair.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<bool> counting{false};
std::atomic<int> allocations{0};
}  // namespace

void* operator new(std::size_t size)
{
    if (counting.load())
        allocations.fetch_add(1);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

TEST(PluginCoreRealTime, BlocksAllocateNothingAfterTheFirst)
{
    for (uint32_t format : {formatAmbisonics1, formatAmbisonics3, formatStereo}) {
        EncoderHarness h(format, 512);
        h.reset();
        h.fillInput(0.5f);
        h.run();
        counting = true;
        for (int block = 0; block < 50; ++block) {
            h.core.setPIParamValue(ControlID::kX, -4.0 + block * 0.1);
            h.core.setPIParamValue(ControlID::kNFC, block * 0.05);
            h.run();
        }
        counting = false;
        EXPECT_EQ(allocations.load(), 0) << "format " << format;
        allocations = 0;
    }
}
