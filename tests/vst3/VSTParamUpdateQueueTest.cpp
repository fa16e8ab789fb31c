#include "VSTParamUpdateQueue.h"

#include "HostQueueFakes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

using namespace Steinberg::Vst::Korvo;
using VelmoraTest::FakeParamValueQueue;

namespace {

// Runs a whole block through getNextValue and returns the values reported, by sample.
std::map<int, double> runBlock(VSTParamUpdateQueue& queue, FakeParamValueQueue& host, unsigned int length)
{
    queue.setParamValueQueue(&host, length);
    std::map<int, double> reported;
    for (unsigned int i = 0; i < length; ++i) {
        double value = -1.0;
        if (queue.getNextValue(value))
            reported[static_cast<int>(i)] = value;
    }
    return reported;
}

struct QueueFixture : ::testing::Test {
    void SetUp() override { queue.initialize(0.0, 0.0, 1.0, &granularity); }
    unsigned int granularity = 1;
    VSTParamUpdateQueue queue;
};

}  // namespace

TEST_F(QueueFixture, RampOverTheBlockReportsEverySample)
{
    FakeParamValueQueue host(2, {{0, 0.2}, {511, 0.8}});
    const auto reported = runBlock(queue, host, 512);
    // Sample 0 carries the value in force at the start (0.2 from the block's first point), the
    // same as the last value reported before (none: 0), so it is reported too.
    ASSERT_EQ(reported.size(), 512u);
    for (int k = 1; k < 511; ++k)
        EXPECT_NEAR(reported.at(k), 0.2 + k * 0.6 / 511, 1e-12) << "sample " << k;
    EXPECT_EQ(reported.at(511), 0.8);
    EXPECT_EQ(queue.getParameterIndex(), 2u);
}

TEST_F(QueueFixture, NextBlockRampsOnFromWhereTheLastEnded)
{
    FakeParamValueQueue first(2, {{0, 0.2}, {511, 0.8}});
    runBlock(queue, first, 512);
    FakeParamValueQueue second(2, {{100, 0.3}});
    const auto reported = runBlock(queue, second, 512);
    EXPECT_FALSE(reported.count(0));  // still 0.8, already reported
    EXPECT_NEAR(reported.at(1), 0.8 - 0.5 / 100, 1e-12);
    EXPECT_NEAR(reported.at(50), 0.55, 1e-12);
    EXPECT_EQ(reported.at(100), 0.3);
    EXPECT_EQ(reported.rbegin()->first, 100);  // past the last point the value holds
}

TEST_F(QueueFixture, HoldsAfterTheLastPointInsteadOfExtendingTheLine)
{
    FakeParamValueQueue host(2, {{0, 0.0}, {100, 0.5}});
    const auto reported = runBlock(queue, host, 512);
    EXPECT_EQ(reported.at(100), 0.5);
    EXPECT_EQ(reported.rbegin()->first, 100);
    double value = -1.0;
    EXPECT_FALSE(queue.getValueAtOffset(300, 0.0, value));
    EXPECT_EQ(value, -1.0);
}

TEST_F(QueueFixture, SinglePointIsAFlatSegmentReportedOnce)
{
    FakeParamValueQueue host(2, {{0, 0.4}});
    auto reported = runBlock(queue, host, 256);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported.at(0), 0.4);
    reported = runBlock(queue, host, 256);  // the same value again: nothing new
    EXPECT_TRUE(reported.empty());
}

TEST_F(QueueFixture, GranularityChoosesTheUpdatePoints)
{
    const struct {
        unsigned int granularity;
        std::vector<int> samples;
    } cases[] = {
        {32, {0, 32, 64, 96, 127}},
        {0, {0, 127}},  // only segment ends
    };
    for (const auto& c : cases) {
        VSTParamUpdateQueue q;
        unsigned int granularity = c.granularity;
        q.initialize(0.0, 0.0, 1.0, &granularity);
        FakeParamValueQueue host(2, {{0, 0.0}, {127, 1.0}});
        const auto reported = runBlock(q, host, 128);
        std::vector<int> samples;
        for (const auto& r : reported)
            samples.push_back(r.first);
        // Sample 0 reports 0.0, which equals the initial last value: not a change.
        std::vector<int> expected(c.samples.begin() + 1, c.samples.end());
        EXPECT_EQ(samples, expected) << "granularity " << c.granularity;
        EXPECT_EQ(reported.at(127), 1.0);
    }
}

TEST_F(QueueFixture, TwoPointsAtOneOffsetGiveAFiniteStep)
{
    FakeParamValueQueue host(2, {{0, 0.1}, {40, 0.6}, {40, 0.9}});
    const auto reported = runBlock(queue, host, 128);
    for (const auto& r : reported)
        EXPECT_TRUE(std::isfinite(r.second)) << "sample " << r.first;
    EXPECT_EQ(reported.at(40), 0.6);
}

TEST_F(QueueFixture, UnboundQueueReadsNothing)
{
    FakeParamValueQueue host(2, {{0, 0.0}, {63, 1.0}});
    runBlock(queue, host, 64);
    queue.setParamValueQueue(nullptr, 64);  // the host's object of the last block is gone
    double value = -1.0;
    for (int i = 0; i < 64; ++i)
        EXPECT_FALSE(queue.getNextValue(value));
    EXPECT_EQ(queue.getParameterIndex(), 0u);
}
