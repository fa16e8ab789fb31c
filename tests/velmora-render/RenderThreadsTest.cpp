// The threads a render keeps busy: never more than it may, the costlier side work beside when
// only one helper fits, both beside when more do, the meters on as many as are left.
#include "RenderThreads.h"

#include <gtest/gtest.h>

using VelmoraRender::planThreads;
using VelmoraRender::SideWork;

TEST(RenderThreads, NeverMoreThanTheRenderMayKeepBusy)
{
    const SideWork writesCostMore{16 * 1.0, 7.5};
    const SideWork metersCostMore{4 * 1.0, 2 * 7.5 + 45};
    const struct {
        int threads;
        SideWork work;
        int meterThreads;  // the most the meters can use
        bool writesBeside;
        int metersOn;
    } cases[] = {
        {1, writesCostMore, 2, false, 0},  {1, metersCostMore, 2, false, 0},
        {2, writesCostMore, 2, true, 0},   {2, metersCostMore, 2, false, 1},
        {3, metersCostMore, 2, true, 1},   {4, metersCostMore, 2, true, 2},
        {16, metersCostMore, 2, true, 2},  {16, writesCostMore, 1, true, 1},
        {0, writesCostMore, 2, true, 2},   {0, metersCostMore, 1, true, 1},  // 0: as many as the work can use
    };
    for (const auto& c : cases) {
        const VelmoraRender::ThreadPlan plan = planThreads(c.threads, c.work, c.meterThreads);
        EXPECT_EQ(plan.writesBeside, c.writesBeside) << c.threads << " threads";
        EXPECT_EQ(plan.meterThreads, c.metersOn) << c.threads << " threads";
        if (c.threads > 0) {
            EXPECT_LE(1 + (plan.writesBeside ? 1 : 0) + plan.meterThreads, c.threads);
        }
    }
}
