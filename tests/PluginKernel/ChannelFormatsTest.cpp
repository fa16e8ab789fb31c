/*
 * Checks the channel count given for named and bare format codes, and the formats a new
 * ChannelIOConfig starts with. Codes 21, 30 and 0xFFFFFFFF must count 0 channels, so a caller can
 * pass them without a check beforehand.
 */
#include "ChannelFormats.h"

#include <gtest/gtest.h>

#include <memory>

TEST(ChannelFormats, CountsTheChannelsOfEveryCode)
{
    const struct {
        uint32_t code;
        uint32_t channels;
    } cases[] = {
        {formatNone, 0},   {formatMono, 1},     {formatStereo, 2},   {formatLCRLfe, 4},  {formatQuad, 4},
        {format5p1, 6},    {format7p1Music, 8}, {format7p1Proximity, 8}, {15, 9},        {20, 12},
        {21, 0},           {26, 24},            {formatAmbisonics1, 4}, {formatAmbisonics2, 9},
        {formatAmbisonics3, 16}, {30, 0},       {0xFFFFFFFFu, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(getChannelCountForChannelFormat(c.code), c.channels) << "code " << c.code;
}

TEST(ChannelFormats, FreshConfigsAreStereoPairs)
{
    // Array new default-constructs the elements, so the stereo pair has to come from the type
    // itself.
    std::unique_ptr<ChannelIOConfig[]> configs(new ChannelIOConfig[3]);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(configs[i].inputChannelFormat, formatStereo);
        EXPECT_EQ(configs[i].outputChannelFormat, formatStereo);
    }
}
