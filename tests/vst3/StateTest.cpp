// The saved state through the loaded bundle, as a host saves and restores a project: the blob's
// bytes, bypass fields, short and foreign blobs, and what the controller shows afterwards.
#include "BundleFixture.h"
#include "VelmoraParameters.h"

#include "public.sdk/source/common/memorystream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

constexpr ParamID kX = ControlID::kX, kY = ControlID::kY, kNFC = ControlID::kNFC, kScaleGUI = ControlID::kScaleGUI,
                kBypass = kBypassParamID;

std::vector<uint8_t> blob(uint64_t reserved, std::vector<double> values, std::vector<uint8_t> bypass)
{
    std::vector<uint8_t> bytes(8);
    std::memcpy(bytes.data(), &reserved, 8);
    for (double v : values) {
        uint8_t raw[8];
        std::memcpy(raw, &v, 8);
        bytes.insert(bytes.end(), raw, raw + 8);
    }
    bytes.insert(bytes.end(), bypass.begin(), bypass.end());
    return bytes;
}

class State : public HostedInstance {
protected:
    std::vector<uint8_t> save()
    {
        MemoryStream stream;
        EXPECT_EQ(plugin->component()->getState(&stream), kResultOk);
        const auto* data = reinterpret_cast<const uint8_t*>(stream.getData());
        return std::vector<uint8_t>(data, data + stream.getSize());
    }

    // setState then setComponentState from the same bytes, as a host restores; their results.
    std::pair<tresult, tresult> restore(const std::vector<uint8_t>& bytes)
    {
        MemoryStream component(const_cast<uint8_t*>(bytes.data()), static_cast<TSize>(bytes.size()));
        MemoryStream controller(const_cast<uint8_t*>(bytes.data()), static_cast<TSize>(bytes.size()));
        return {plugin->component()->setState(&component), plugin->controller()->setComponentState(&controller)};
    }

    bool savedBypass()
    {
        const std::vector<uint8_t> bytes = save();
        return bytes[40] != 0 || bytes[41] != 0;
    }
};

}  // namespace

TEST_F(State, FreshBlobIsFortyTwoBytesOfDefaults)
{
    EXPECT_EQ(save(), blob(0, {4.0, 0.0, 0.0, 3.0}, {0, 0}));
}

TEST_F(State, RestoresValuesIntoCoreAndController)
{
    const auto [component, controller] = restore(blob(0, {1.5, -2.0, 1.0, 4.0}, {0, 0}));
    EXPECT_EQ(component, kResultOk);
    EXPECT_EQ(controller, kResultOk);
    EXPECT_EQ(save(), blob(0, {1.5, -2.0, 1.0, 4.0}, {0, 0}));
    EXPECT_DOUBLE_EQ(plugin->controller()->getParamNormalized(kX), 0.6875);
    EXPECT_DOUBLE_EQ(plugin->controller()->getParamNormalized(kY), 0.25);
    EXPECT_DOUBLE_EQ(plugin->controller()->getParamNormalized(kNFC), 0.25);
    EXPECT_DOUBLE_EQ(plugin->controller()->getParamNormalized(kScaleGUI), 0.8);
}

TEST_F(State, AnyNonZeroBypassFieldLoadsAsBypassed)
{
    for (std::vector<uint8_t> field : {std::vector<uint8_t>{1, 0}, std::vector<uint8_t>{0, 1}}) {
        EXPECT_EQ(restore(blob(0, {4.0, 0.0, 0.0, 3.0}, field)).first, kResultOk);
        EXPECT_TRUE(savedBypass()) << int(field[0]) << " " << int(field[1]);
        EXPECT_EQ(plugin->controller()->getParamNormalized(kBypass), 1.0);
        EXPECT_EQ(restore(blob(0, {4.0, 0.0, 0.0, 3.0}, {0, 0})).first, kResultOk);
        EXPECT_EQ(plugin->controller()->getParamNormalized(kBypass), 0.0);
    }
}

TEST_F(State, ShortBlobsApplyWhatTheyHoldAndReportFailure)
{
    // Bypassed first, so that the 40-byte blob's missing bypass field visibly clears it.
    restore(blob(0, {4.0, 0.0, 0.0, 3.0}, {1, 0}));
    auto forty = blob(0, {1.0, 2.0, 3.0, 5.0}, {});
    ASSERT_EQ(forty.size(), 40u);
    EXPECT_EQ(restore(forty).first, kResultFalse);
    EXPECT_EQ(save(), blob(0, {1.0, 2.0, 3.0, 5.0}, {0, 0}));

    auto twenty = blob(0, {-1.0, 9.0}, {});
    twenty.resize(20);
    EXPECT_EQ(restore(twenty).first, kResultFalse);
    EXPECT_EQ(save(), blob(0, {-1.0, 2.0, 3.0, 5.0}, {0, 0}));
}

TEST_F(State, NoBlobEverCrashesTheInstance)
{
    std::mt19937 random(11);
    std::vector<std::vector<uint8_t>> blobs = {{}, {0}, std::vector<uint8_t>(7, 0xFF), std::vector<uint8_t>(43, 0xFF)};
    const auto good = blob(0, {1.0, 2.0, 3.0, 4.0}, {0, 0});
    for (size_t n = 0; n <= good.size(); ++n)
        blobs.emplace_back(good.begin(), good.begin() + static_cast<long>(n));
    for (int i = 0; i < 200; ++i) {
        std::vector<uint8_t> noise(random() % 80);
        for (auto& b : noise)
            b = static_cast<uint8_t>(random());
        blobs.push_back(noise);
    }
    for (const auto& bytes : blobs) {
        restore(bytes);
        EXPECT_EQ(save().size(), 42u);
    }
}

TEST_F(State, ValuesBeyondTheRangesAreClampedAndNoNumbersKeepTheOldValue)
{
    // X and Y run from -4 to 4 m, NFC from 0 to 4 m, "Scale GUI" from 0 to 5.
    const double nan = std::nan(""), infinity = std::numeric_limits<double>::infinity();
    const struct {
        std::vector<double> values;
        std::vector<uint8_t> bypass;
        std::vector<double> loaded;
        std::vector<double> normalized;
    } cases[] = {
        {{1e30, -1e30, -5.0, 1e9}, {7, 0}, {4.0, -4.0, 0.0, 5.0}, {1.0, 0.0, 0.0, 1.0}},
        // 1e308 is a finite double but no float.
        {{-infinity, 1e308, 9.0, -2.5}, {0, 0}, {-4.0, 4.0, 4.0, 0.0}, {0.0, 1.0, 1.0, 0.0}},
        {{nan, nan, nan, nan}, {0, 0}, {1.0, 2.0, 3.0, 4.0}, {0.625, 0.75, 0.75, 0.8}},
        // A size between two entries of the list takes the nearest, as the controller shows it.
        {{1.5, -2.0, 2.0, 2.5}, {0, 0}, {1.5, -2.0, 2.0, 3.0}, {0.6875, 0.25, 0.5, 0.6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.values[0] << " " << c.values[1] << " " << c.values[2] << " "
                                        << c.values[3]);
        restore(blob(0, {1.0, 2.0, 3.0, 4.0}, {0, 0}));
        const auto [component, controller] = restore(blob(0, c.values, c.bypass));
        EXPECT_EQ(component, kResultOk);
        EXPECT_EQ(controller, kResultOk);
        // The core saves what the controller shows, and the bypass flag as 0 or 1.
        EXPECT_EQ(save(), blob(0, c.loaded, {c.bypass[0] != 0 ? uint8_t(1) : uint8_t(0), 0}));
        const ParamID ids[] = {kX, kY, kNFC, kScaleGUI};
        for (size_t i = 0; i < 4; ++i)
            EXPECT_DOUBLE_EQ(plugin->controller()->getParamNormalized(ids[i]), c.normalized[i]) << "id " << ids[i];
        EXPECT_EQ(plugin->controller()->getParamNormalized(kBypass), c.bypass[0] != 0 ? 1.0 : 0.0);
    }
}

TEST_F(State, ControllerEditsReachTheCoreAtOnce)
{
    // X at normalised 0.5 is 0 m; Y at 0 is -4 m (right).
    plugin->controller()->setParamNormalized(kX, 0.5);
    plugin->controller()->setParamNormalized(kY, 0.0);
    EXPECT_EQ(save(), blob(0, {0.0, -4.0, 0.0, 3.0}, {0, 0}));
}

TEST_F(State, SavesTheValueLastSetWhileASmoothedParameterStillGlides)
{
    // NFC glides towards a new value only while the plug-in processes unbypassed; a project saved
    // before (transport stopped, or bypassed) keeps the value the user set and the controller shows.
    plugin->controller()->setParamNormalized(kNFC, 0.5);
    EXPECT_EQ(save(), blob(0, {4.0, 0.0, 2.0, 3.0}, {0, 0}));
}
