// FrameTile: the output samples of four consecutive frames, gathered so that each channel's four
// samples reach its buffer in one store instead of four. Each frame writes one row; the frame
// engine flushes after the fourth. A pure helper on the audio thread, on the engine's stack.
#pragma once

#include <cstdint>

template <uint32_t Channels>
struct FrameTile {
    static constexpr uint32_t kFrames = 4;
    typedef float Quad __attribute__((vector_size(16)));
    typedef int32_t QuadMask __attribute__((vector_size(16)));

    // Writes the four rows to channels[c][firstFrame .. firstFrame + 3] for every channel.
    void flush(float* const* channels, uint32_t firstFrame) const
    {
        constexpr uint32_t kQuadChannels = Channels - Channels % 4;
        for (uint32_t c = 0; c < kQuadChannels; c += 4) {
            Quad r0, r1, r2, r3;
            __builtin_memcpy(&r0, rows[0] + c, sizeof r0);
            __builtin_memcpy(&r1, rows[1] + c, sizeof r1);
            __builtin_memcpy(&r2, rows[2] + c, sizeof r2);
            __builtin_memcpy(&r3, rows[3] + c, sizeof r3);
            // A 4x4 transpose: rows are frames, columns channels.
            const Quad low01 = __builtin_shuffle(r0, r1, QuadMask{0, 4, 1, 5});
            const Quad high01 = __builtin_shuffle(r0, r1, QuadMask{2, 6, 3, 7});
            const Quad low23 = __builtin_shuffle(r2, r3, QuadMask{0, 4, 1, 5});
            const Quad high23 = __builtin_shuffle(r2, r3, QuadMask{2, 6, 3, 7});
            const Quad c0 = __builtin_shuffle(low01, low23, QuadMask{0, 1, 4, 5});
            const Quad c1 = __builtin_shuffle(low01, low23, QuadMask{2, 3, 6, 7});
            const Quad c2 = __builtin_shuffle(high01, high23, QuadMask{0, 1, 4, 5});
            const Quad c3 = __builtin_shuffle(high01, high23, QuadMask{2, 3, 6, 7});
            __builtin_memcpy(channels[c + 0] + firstFrame, &c0, sizeof c0);
            __builtin_memcpy(channels[c + 1] + firstFrame, &c1, sizeof c1);
            __builtin_memcpy(channels[c + 2] + firstFrame, &c2, sizeof c2);
            __builtin_memcpy(channels[c + 3] + firstFrame, &c3, sizeof c3);
        }
        for (uint32_t c = kQuadChannels; c < Channels; ++c)
            for (uint32_t row = 0; row < kFrames; ++row)
                channels[c][firstFrame + row] = rows[row][c];
    }

    alignas(16) float rows[kFrames][Channels];
};
