// The plug-in's process call, loaded from the bundle and driven as a host drives it, must not
// allocate or lock once the first block has run, with automation and MIDI in every block. This
// test program replaces the global operator new and interposes pthread_mutex_lock to count both
// while a flag is set; the plug-in module resolves them to these definitions.
#include "BundleFixture.h"
#include "ProcessBlock.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <pthread.h>

#include <atomic>
#include <cstdlib>
#include <new>

// The replacements pair malloc with free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<bool> counting{false};
std::atomic<int> allocations{0};
std::atomic<int> locks{0};
}  // namespace

void* operator new(std::size_t size)
{
    if (counting.load())
        allocations.fetch_add(1);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    if (counting.load())
        allocations.fetch_add(1);
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

extern "C" int pthread_mutex_lock(pthread_mutex_t* mutex)
{
    using Lock = int (*)(pthread_mutex_t*);
    static const Lock real = reinterpret_cast<Lock>(dlsym(RTLD_NEXT, "pthread_mutex_lock"));
    if (counting.load())
        locks.fetch_add(1);
    return real(mutex);
}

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
        block.addChange(6, 0, (b % 3) / 3.0);
        block.addChange(1007, 0, (b % 11) / 11.0);  // a proxy controller: a MIDI event
        block.addChange(1129, 0, 0.5);
        block.addNoteOn(b % kBlock, 60, 0.8f);
        block.addNoteOn(kBlock - 1, 64, 0.3f);
    };
    automate(0);
    ASSERT_EQ(block.run(*plugin->processor(), kBlock), kResultOk);

    // The counters see what the module does: a new instance allocates, and a controller edit
    // locks (the parameter's change notice).
    counting = true;
    auto other = makeInstance();
    plugin->controller()->setParamNormalized(2, 0.3);
    counting = false;
    ASSERT_GT(allocations.load(), 0);
    ASSERT_GT(locks.load(), 0);
    allocations = 0;
    locks = 0;

    counting = true;
    for (int b = 1; b <= 300; ++b) {
        automate(b);
        block.run(*plugin->processor(), b % 4 == 0 ? kBlock / 2 : kBlock);
    }
    counting = false;
    EXPECT_EQ(allocations.load(), 0);
    EXPECT_EQ(locks.load(), 0);
    EXPECT_NE(block.audio.output(3)[10], 0.0f);
}
