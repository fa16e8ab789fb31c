// Channel format codes: the framework's names for bus layouts, and the channel count of each.
// Plain values shared by the base, the encoder and the host adapter; no state, any thread.
#pragma once

#include <cstdint>

enum channelFormat : uint32_t {
    formatNone = 0,
    formatMono = 1,
    formatStereo = 2,
    formatLCR = 3,
    formatLCRLfe = 4,
    formatQuad = 5,
    format5p0 = 6,
    format5p1 = 7,
    format6p0 = 8,
    format6p1 = 9,
    format7p0Cine = 10,
    format7p0Music = 11,
    format7p1Cine = 12,
    format7p1Music = 13,
    format7p1Proximity = 14,
    // 15 to 26 are layouts this product only counts channels for.
    format8p1 = 15,
    format9p0 = 16,
    format9p1 = 17,
    format10p0 = 18,
    format10p1 = 19,
    format10p2 = 20,
    formatReserved21 = 21,
    format11p1 = 22,
    format12p1 = 23,
    format13p0 = 24,
    format13p1 = 25,
    format22p2 = 26,
    formatAmbisonics1 = 27,
    formatAmbisonics2 = 28,
    formatAmbisonics3 = 29,
};

// Number of channels a bus of the given format carries; 0 for unknown codes.
uint32_t getChannelCountForChannelFormat(uint32_t format);

// One supported main or auxiliary input/output format pair.
struct ChannelIOConfig {
    ChannelIOConfig() = default;
    ChannelIOConfig(uint32_t input, uint32_t output)
        : inputChannelFormat(input), outputChannelFormat(output) {}

    uint32_t inputChannelFormat = formatStereo;
    uint32_t outputChannelFormat = formatStereo;
};
