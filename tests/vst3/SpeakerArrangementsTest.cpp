/*
 * Checks the table that pairs speaker masks with channel formats in both directions, and the rule
 * that picks a format for an auxiliary input from nothing but its channel count.
 */
#include "SpeakerArrangements.h"

#include "ChannelFormats.h"

#include "pluginterfaces/vst/vstspeaker.h"

#include <gtest/gtest.h>

using namespace Steinberg::Vst;
using namespace Steinberg::Vst::Korvo;

TEST(SpeakerArrangements, TableMapsEachArrangementToItsFormat)
{
    ASSERT_EQ(getNumSupportedChannelFormats(), 18u);
    // The first 15 indexes equal their format numbers; the last three jump to 27, 28 and 29, whose
    // masks hold 4, 9 and 16 speakers.
    const uint64_t masks[18] = {0x0,   0x80000, 0x3,   0x7,   0xF,   0x33,        0x37,     0x3F,          0x633,
                                0x63B, 0xF7,    0x637, 0xFF,  0x63F, 0x18000003F, 0xF00000, 0x7C000F00000, 0x3FFC000F00000};
    const uint32_t formats[18] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 27, 28, 29};
    for (uint32_t i = 0; i < 18; ++i) {
        EXPECT_EQ(getSupportedSpeakerArrangement(i), masks[i]) << "index " << i;
        EXPECT_EQ(getChannelFormatForSpkrArrangement(masks[i]), formats[i]) << "index " << i;
        EXPECT_EQ(getChannelCount(masks[i]), getChannelCountForChannelFormat(formats[i])) << "index " << i;
    }
    EXPECT_EQ(getSupportedSpeakerArrangement(18), SpeakerArr::kEmpty);
    // Two speakers, yet not format 2: the lookup wants the exact mask, not a matching count.
    EXPECT_EQ(getChannelFormatForSpkrArrangement(0x30), 0u);  // Ls Rs alone
    EXPECT_STREQ(SpeakerArr::getSpeakerArrangementString(SpeakerArr::kAmbi1stOrderACN, false),
                 "1st Order Ambisonics");
}

TEST(SpeakerArrangements, AuxiliaryFormatFollowsTheChannelCount)
{
    // Four channels give 27, the format of mask 0xF00000, rather than 4 or 5, which also have four
    // speakers.
    const uint32_t expected[26] = {0, 1, 2, 3, 27, 6, 7, 9, 13, 28, 17, 19, 22, 24, 25, 0, 29, 0, 0, 0, 0, 0, 0, 0, 26, 0};
    for (uint32_t count = 0; count < 26; ++count)
        EXPECT_EQ(getChannelFormatForAuxChannelCount(count), expected[count]) << count << " channels";
    EXPECT_EQ(getChannelFormatForAuxChannelCount(1000), 0u);
}
