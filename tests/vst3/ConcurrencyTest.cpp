// The audio thread processes with automation while the main thread edits parameters and saves
// and loads the state, as hosts do while playing. Built with ThreadSanitizer (the build-tsan
// configuration of test.sh) this reports any data race between the two sides; in the other
// builds it checks that both sides keep working.
#include "BundleFixture.h"
#include "ProcessBlock.h"
#include "VelmoraParameters.h"

#include "public.sdk/source/common/memorystream.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {
class Concurrency : public HostedInstance {};
}  // namespace

TEST_F(Concurrency, ProcessingRunsBesideControllerEditsAndStateTraffic)
{
    constexpr int32 kBlock = 256;
    ASSERT_TRUE(plugin->setupProcessing(48000.0, kBlock));
    ASSERT_TRUE(plugin->setActive(true));
    ASSERT_TRUE(plugin->setProcessing(true));

    std::atomic<bool> stop{false};
    std::atomic<int> blocks{0};
    std::atomic<bool> finite{true};
    IAudioProcessor* processor = plugin->processor();
    std::thread audio([&] {
        VST3Host::ProcessBlock block(1, 16, kBlock, 48000.0);
        for (int32 i = 0; i < kBlock; ++i)
            block.audio.input(0)[i] = 0.5f;
        for (int b = 0; !stop.load() || b < 50; ++b) {
            block.clear();
            block.addChange(2, 0, (b % 10) / 10.0);
            block.addChange(3, kBlock / 2, (b % 7) / 7.0);
            block.addChange(ControlID::kNFC, 0, (b % 4) / 4.0);
            block.addChange(0x20000, 0, b % 13 == 0 ? 1.0 : 0.0);
            block.run(*processor, kBlock);
            if (!std::isfinite(block.audio.output(3)[kBlock - 1]))
                finite = false;
            blocks.fetch_add(1);
        }
    });

    for (int i = 0; i < 300; ++i) {
        plugin->controller()->setParamNormalized(2, (i % 9) / 9.0);
        plugin->controller()->setParamNormalized(ControlID::kNFC, (i % 5) / 5.0);
        MemoryStream saved;
        ASSERT_EQ(plugin->component()->getState(&saved), kResultOk);
        saved.seek(0, IBStream::kIBSeekSet, nullptr);
        ASSERT_EQ(plugin->component()->setState(&saved), kResultOk);
    }
    stop = true;
    audio.join();
    EXPECT_GE(blocks.load(), 50);
    EXPECT_TRUE(finite.load());
}
