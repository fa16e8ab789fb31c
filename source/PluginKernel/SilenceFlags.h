// Silence flags: one bit per channel of a block, set when every sample of that channel is zero
// (either sign), as a host's silence flags mean it. Pure helpers on the audio thread.
#pragma once

#include <cstdint>
#include <cstring>

namespace SilenceFlags {

// Flags reach 64 channels; channels beyond that are never flagged.
constexpr uint32_t kFlaggedChannels = 64;

inline uint64_t bit(uint32_t channel) { return channel < kFlaggedChannels ? uint64_t{1} << channel : 0; }

// True when all `frames` samples are +0 or -0 (NaN and every other value are sound).
inline bool isSilent(const float* samples, uint32_t frames)
{
    uint32_t magnitudes = 0;
    for (uint32_t i = 0; i < frames; ++i) {
        uint32_t bits;
        std::memcpy(&bits, samples + i, sizeof bits);
        magnitudes |= bits & 0x7FFFFFFFu;
    }
    return magnitudes == 0;
}

// The flags of the first `count` channels; a null channel is not flagged.
inline uint64_t ofChannels(float* const* channels, uint32_t count, uint32_t frames)
{
    uint64_t flags = 0;
    for (uint32_t c = 0; channels && c < count && c < kFlaggedChannels; ++c)
        if (channels[c] && isSilent(channels[c], frames))
            flags |= bit(c);
    return flags;
}

}  // namespace SilenceFlags
