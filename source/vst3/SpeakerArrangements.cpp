/*
 * Translates between VST3 speaker arrangements and the core's channel format codes. One constant
 * table serves both directions and the indexed listing, so a pair added there is seen by all three
 * lookups. Auxiliary inputs use a separate table indexed by channel count. Nothing here changes
 * after compilation, so the calls need no order or locking.
 */
#include "SpeakerArrangements.h"

#include "ChannelFormats.h"

#include "pluginterfaces/vst/vstspeaker.h"

namespace Steinberg {
namespace Vst {
namespace Korvo {

namespace {

struct SupportedArrangement {
    SpeakerArrangement arrangement;
    uint32_t format;
};

constexpr SupportedArrangement kSupported[kNumSupportedChannelFormats] = {
    {SpeakerArr::kEmpty, formatNone},
    {SpeakerArr::kMono, formatMono},
    {SpeakerArr::kStereo, formatStereo},
    {SpeakerArr::k30Cine, formatLCR},
    {SpeakerArr::k31Cine, formatLCRLfe},
    {SpeakerArr::k40Music, formatQuad},
    {SpeakerArr::k50, format5p0},
    {SpeakerArr::k51, format5p1},
    {SpeakerArr::k60Music, format6p0},
    {SpeakerArr::k61Music, format6p1},
    {SpeakerArr::k70Cine, format7p0Cine},
    {SpeakerArr::k70Music, format7p0Music},
    {SpeakerArr::k71Cine, format7p1Cine},
    {SpeakerArr::k71Music, format7p1Music},
    {SpeakerArr::k71Proximity, format7p1Proximity},
    {SpeakerArr::kAmbi1stOrderACN, formatAmbisonics1},
    {SpeakerArr::kAmbi2cdOrderACN, formatAmbisonics2},
    {SpeakerArr::kAmbi3rdOrderACN, formatAmbisonics3},
};

// Indexed by channel count.
constexpr uint8_t kAuxFormatByCount[25] = {
    0, 1, 2, 3, 27, 6, 7, 9, 13, 28, 17, 19, 22, 24, 25, 0, 29, 0, 0, 0, 0, 0, 0, 0, 26,
};

}  // namespace

uint32_t getNumSupportedChannelFormats() { return kNumSupportedChannelFormats; }

SpeakerArrangement getSupportedSpeakerArrangement(uint32_t index)
{
    // Index 0 is the empty arrangement as well, so a caller finds the end of the list from
    // getNumSupportedChannelFormats(), not from the value returned.
    return index < kNumSupportedChannelFormats ? kSupported[index].arrangement : SpeakerArr::kEmpty;
}

uint32_t getChannelFormatForSpkrArrangement(SpeakerArrangement arrangement)
{
    // The first match wins, so an arrangement or a code entered twice would resolve to its earlier
    // row.
    for (const SupportedArrangement& supported : kSupported)
        if (supported.arrangement == arrangement)
            return supported.format;
    return formatNone;
}

SpeakerArrangement getSpkrArrangementForChannelFormat(uint32_t format)
{
    for (const SupportedArrangement& supported : kSupported)
        if (supported.format == format)
            return supported.arrangement;
    return SpeakerArr::kEmpty;
}

uint32_t getChannelFormatForAuxChannelCount(uint32_t channelCount)
{
    // The entries are single bytes, so sizeof equals their number, 25; a wider element type would
    // break this bound. A count of 4 gives 27, 15 gives 0 from the table, and 25 falls outside and
    // gives formatNone.
    return channelCount < sizeof kAuxFormatByCount ? kAuxFormatByCount[channelCount] : uint32_t{formatNone};
}

uint32_t getChannelCount(SpeakerArrangement arrangement)
{
    return static_cast<uint32_t>(SpeakerArr::getChannelCount(arrangement));
}

}  // namespace Korvo
}  // namespace Vst
}  // namespace Steinberg
