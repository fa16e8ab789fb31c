// A host that loads, uses and unloads the plug-in again and again, and holds none of the
// libraries the plug-in's editor brings (pixman under cairo in particular, which allocates its
// tables once per load of its own and never frees them): the process must not grow with the
// number of cycles. This program links nothing that loads pixman, unlike the other programs
// that load the bundle; the heap in use is compared after a few cycles and after many more.
//
// Under AddressSanitizer the heap cannot be compared: its __cxa_atexit interceptor registers a
// handler of its own beside each static destructor the module registers, which outlives the
// module and pins 32 bytes of the C library's exit list per registration and load. There a
// shorter run leaves the check to LeakSanitizer at exit, which reports what an unload lost.
#include "BundleFixture.h"
#include "ProcessBlock.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <malloc.h>

#include <cstddef>
#include <string>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELMORA_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define VELMORA_ADDRESS_SANITIZER 1
#endif

namespace {

using namespace Steinberg;
using namespace Steinberg::Vst;

#if defined(VELMORA_ADDRESS_SANITIZER)
constexpr bool kHeapComparable = false;
constexpr int kMeasured = 50;
#else
constexpr bool kHeapComparable = true;
constexpr int kMeasured = 1000;
#endif

// Bytes the program has allocated and not freed.
size_t heapInUse() { return mallinfo2().uordblks; }

bool pixmanIsLoaded()
{
    void* handle = dlopen("libpixman-1.so.0", RTLD_NOW | RTLD_NOLOAD);
    if (!handle)
        return false;
    dlclose(handle);
    return true;
}

// One cycle as a host's scan and a short session do it: load, create and initialise an
// instance, process a block, shut it down, release, unload.
void loadProcessAndUnload(const std::string& bundle)
{
    std::string error;
    auto loaded = VST3Host::PluginModule::load(bundle, error);
    ASSERT_TRUE(loaded) << error;
    {
        HostApplication host;
        auto instance = VST3Host::HostedPlugin::createFirstAudioModule(loaded->factory(), error);
        ASSERT_TRUE(instance) << error;
        ASSERT_TRUE(instance->initialize(&host));
        ASSERT_TRUE(instance->setupProcessing(48000.0, 64));
        ASSERT_TRUE(instance->setActive(true));
        ASSERT_TRUE(instance->setProcessing(true));
        VST3Host::ProcessBlock block(1, 16, 64, 48000.0);
        EXPECT_EQ(block.run(*instance->processor(), 64), kResultOk);
        instance->shutDown();
    }
    loaded.reset();
}

}  // namespace

TEST(RepeatedLoading, AHostWithoutTheEditorsLibrariesDoesNotGrow)
{
    ASSERT_FALSE(pixmanIsLoaded()) << "this program must not hold pixman itself";
    const std::string bundle = velmoraBundlePath();
    // The first cycles load what stays (the libraries' own first-use caches).
    constexpr int kSettling = 10;
    for (int cycle = 0; cycle < kSettling; ++cycle)
        loadProcessAndUnload(bundle);
    const size_t before = heapInUse();
    for (int cycle = 0; cycle < kMeasured; ++cycle)
        loadProcessAndUnload(bundle);
    const size_t after = heapInUse();
    if (!kHeapComparable)
        return;
    // A leak of a few kilobytes a cycle would be megabytes here; allow a few hundred bytes' noise.
    const double perCycle = (static_cast<double>(after) - static_cast<double>(before)) / kMeasured;
    EXPECT_LT(perCycle, 256.0) << "the heap grew by " << (after - before) << " bytes in " << kMeasured << " cycles";
}
