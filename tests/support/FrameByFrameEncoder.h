// FrameByFrameEncoder: the encoder written out plainly, one frame at a time, for tests to hold
// the plug-in's optimised engines against: sixteen scalar smoothers gliding towards the gains of the
// position given at each block start, output channel c = step result c times the input, rounded
// to single precision; the six channels without a gain on the horizontal plane (ACN 2, 5, 7, 10,
// 12, 14) are exact zeros. Single-threaded test code.
#pragma once

#include "AmbisonicCoefficients.h"
#include "DeZipper.h"

#include <cmath>
#include <cstdint>

class FrameByFrameEncoder {
public:
    explicit FrameByFrameEncoder(uint32_t channels = 16) : channels(channels) {}

    // The position synchronised at a block start (one that gives no finite gains is ignored).
    void startBlock(double x, double y)
    {
        double fresh[16];
        AmbisonicCoefficients::compute(x, y, fresh);
        for (double c : fresh)
            if (!std::isfinite(c))
                return;
        for (int i = 0; i < 16; ++i)
            coefficients[i] = fresh[i];
    }

    // What a reset does: every smoother starts on its gain.
    void reset()
    {
        for (int i = 0; i < 16; ++i)
            smoothers[i].init(coefficients[i]);
    }

    void frame(float input, float* out)
    {
        for (uint32_t i = 0; i < channels; ++i) {
            const float y = static_cast<float>(smoothers[i].smooth(coefficients[i]) * static_cast<double>(input));
            out[i] = isZeroChannel(i) ? 0.0f : y;
        }
    }

    static bool isZeroChannel(uint32_t channel)
    {
        return channel == 2 || channel == 5 || channel == 7 || channel == 10 || channel == 12 || channel == 14;
    }

    uint32_t channels;
    DeZipper smoothers[16];
    double coefficients[16] = {};
};
