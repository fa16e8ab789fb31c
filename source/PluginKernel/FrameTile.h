// Frame tiles: the samples of four consecutive frames, one row per frame, moved between the
// channel buffers and the rows four samples at a time (a 4x4 transpose per four channels)
// instead of one by one. The frame engine gathers the inputs of four frames into an
// InputFrameTile and lets the frames write an OutputFrameTile that it then scatters. Pure helpers
// on the audio thread, living on the engine's stack.
#pragma once

#include <cstdint>

namespace FrameTiles {

constexpr uint32_t kFrames = 4;
typedef float Quad __attribute__((vector_size(16)));

// Transposes four quads in place: a[i][j] becomes a[j][i].
[[gnu::always_inline]] inline void transpose(Quad& r0, Quad& r1, Quad& r2, Quad& r3)
{
    const Quad low01 = __builtin_shufflevector(r0, r1, 0, 4, 1, 5);
    const Quad high01 = __builtin_shufflevector(r0, r1, 2, 6, 3, 7);
    const Quad low23 = __builtin_shufflevector(r2, r3, 0, 4, 1, 5);
    const Quad high23 = __builtin_shufflevector(r2, r3, 2, 6, 3, 7);
    r0 = __builtin_shufflevector(low01, low23, 0, 1, 4, 5);
    r1 = __builtin_shufflevector(low01, low23, 2, 3, 6, 7);
    r2 = __builtin_shufflevector(high01, high23, 0, 1, 4, 5);
    r3 = __builtin_shufflevector(high01, high23, 2, 3, 6, 7);
}

[[gnu::always_inline]] inline Quad load(const float* from)
{
    Quad q;
    __builtin_memcpy(&q, from, sizeof q);
    return q;
}

[[gnu::always_inline]] inline void store(float* to, Quad q) { __builtin_memcpy(to, &q, sizeof q); }

// Rows a compile-time number of channels wide: the main outputs of a plug-in that writes them all.
template <uint32_t Channels>
struct OutputFrameTile {
    // Writes the four rows to channels[c][firstFrame .. firstFrame + 3] for every channel.
    void flush(float* const* channels, uint32_t firstFrame) const
    {
        constexpr uint32_t kQuadChannels = Channels - Channels % 4;
        for (uint32_t c = 0; c < kQuadChannels; c += 4) {
            Quad q0 = load(rows[0] + c), q1 = load(rows[1] + c), q2 = load(rows[2] + c), q3 = load(rows[3] + c);
            transpose(q0, q1, q2, q3);
            store(channels[c + 0] + firstFrame, q0);
            store(channels[c + 1] + firstFrame, q1);
            store(channels[c + 2] + firstFrame, q2);
            store(channels[c + 3] + firstFrame, q3);
        }
        for (uint32_t c = kQuadChannels; c < Channels; ++c)
            for (uint32_t row = 0; row < kFrames; ++row)
                channels[c][firstFrame + row] = rows[row][c];
    }

    alignas(16) float rows[kFrames][Channels];
};

// Rows up to MaxChannels wide, for a channel count known only at run time: the main inputs.
template <uint32_t MaxChannels>
struct InputFrameTile {
    // Reads channels[c][firstFrame .. firstFrame + 3] of the first `count` channels into the rows.
    void gather(float* const* channels, uint32_t count, uint32_t firstFrame)
    {
        const uint32_t quadChannels = count - count % 4;
        for (uint32_t c = 0; c < quadChannels; c += 4) {
            Quad q0 = load(channels[c + 0] + firstFrame), q1 = load(channels[c + 1] + firstFrame),
                 q2 = load(channels[c + 2] + firstFrame), q3 = load(channels[c + 3] + firstFrame);
            transpose(q0, q1, q2, q3);
            store(rows[0] + c, q0);
            store(rows[1] + c, q1);
            store(rows[2] + c, q2);
            store(rows[3] + c, q3);
        }
        for (uint32_t c = quadChannels; c < count; ++c)
            for (uint32_t row = 0; row < kFrames; ++row)
                rows[row][c] = channels[c][firstFrame + row];
    }

    alignas(16) float rows[kFrames][MaxChannels];
};

}  // namespace FrameTiles
