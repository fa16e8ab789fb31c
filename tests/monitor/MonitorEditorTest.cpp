// The monitor's editor through the built bundle, as a Linux host opens it (a frame with a run loop
// of the test's own, a parent window on the test program's private X server; skipped where Xvfb is
// not installed): it opens at its template's size, follows "Scale GUI" through the six sizes, turns
// the head with Yaw, lights the meters while audio plays, and shows the HRTF set's state.
#include "BundleEditorFixture.h"
#include "MonitorStateBlob.h"
#include "ProcessBlock.h"

#include "public.sdk/source/common/memorystream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

constexpr ParamID kYaw = 2;
constexpr ParamID kScaleGUI = 0x20005;

class MonitorEditor : public BundleEditorTest {
protected:
    // The pixels of a rectangle of the editor (frame coordinates at 100 %).
    std::vector<uint32_t> pixels(int x, int y, int width, int height)
    {
        return display.image(editorWindow(), static_cast<int16_t>(x), static_cast<int16_t>(y),
                             static_cast<uint16_t>(width), static_cast<uint16_t>(height));
    }
};

}  // namespace

TEST_F(MonitorEditor, OpensAtItsTemplatesSizeAndFollowsEveryScale)
{
    ASSERT_EQ(attach(), kResultTrue);
    settle();
    ViewRect size;
    ASSERT_EQ(view->getSize(&size), kResultOk);
    EXPECT_EQ(size.getWidth(), 560);
    EXPECT_EQ(size.getHeight(), 400);
    const int sizes[][2] = {{364, 260}, {420, 300}, {476, 340}, {560, 400}, {700, 500}, {840, 600}};
    for (int index = 5; index >= 0; --index) {
        frame.resizes.clear();
        plugin->controller()->setParamNormalized(kScaleGUI, index / 5.0);
        settle(80);
        ASSERT_EQ(frame.resizes.size(), 1u) << "index " << index;
        EXPECT_EQ(frame.resizes[0].getWidth(), sizes[index][0]) << "index " << index;
        EXPECT_EQ(frame.resizes[0].getHeight(), sizes[index][1]) << "index " << index;
        const VSTGUI::CRect area = display.rootRect(editorWindow());
        EXPECT_NEAR(area.getWidth(), sizes[index][0], 1) << "index " << index;
    }
}

TEST_F(MonitorEditor, YawTurnsTheHead)
{
    ASSERT_EQ(attach(), kResultTrue);
    settle();
    const auto facing = pixels(36, 84, 120, 120);
    plugin->controller()->setParamNormalized(kYaw, 0.75);  // 90 degrees to the left
    settle();
    const auto turned = pixels(36, 84, 120, 120);
    plugin->controller()->setParamNormalized(kYaw, 0.5);
    settle();
    EXPECT_NE(facing, turned);
    EXPECT_EQ(pixels(36, 84, 120, 120), facing);
}

TEST_F(MonitorEditor, TheMetersLightWhileAudioPlays)
{
    ASSERT_TRUE(plugin->setupProcessing(48000.0, 512));
    ASSERT_TRUE(plugin->setActive(true));
    ASSERT_TRUE(plugin->setProcessing(true));
    ASSERT_EQ(attach(), kResultTrue);
    settle();
    const auto quiet = pixels(420, 84, 104, 120);
    VST3Host::ProcessBlock block(16, 2, 512, 48000.0);
    for (int i = 0; i < 512; ++i)
        block.audio.input(0)[i] = (i % 2 ? 0.5f : -0.5f);
    for (int b = 0; b < 40; ++b) {
        block.clear();
        block.run(*plugin->processor(), 512);
        if (b % 4 == 0)
            settle(20);
    }
    settle();
    EXPECT_NE(pixels(420, 84, 104, 120), quiet);
}

TEST_F(MonitorEditor, TheSetsLabelChangesWhenAnotherSetIsNamed)
{
    ASSERT_TRUE(plugin->setupProcessing(48000.0, 512));
    ASSERT_TRUE(plugin->setActive(true));
    ASSERT_EQ(attach(), kResultTrue);
    settle(300);
    const auto named = pixels(16, 346, 412, 26);
    // A state naming a set this machine does not have: the label says so.
    std::vector<uint8_t> bytes = stateNaming("/nonexistent/studio.sofa");
    Steinberg::MemoryStream stream(bytes.data(), static_cast<TSize>(bytes.size()));
    ASSERT_TRUE(plugin->restoreState(&stream));
    settle(600);
    EXPECT_NE(pixels(16, 346, 412, 26), named);
}
