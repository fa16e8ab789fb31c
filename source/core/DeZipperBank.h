// DeZipperBank: the encoder's sixteen DeZippers side by side (state, pole and gain each in an
// array of their own), so one frame smooths all of them in a few vector operations. Each lane
// computes exactly what DeZipper::smooth computes, in the same order of operations, so the
// output is bit-identical to a loop over sixteen DeZippers. Owned by the encoder; audio thread.
#pragma once

#include "DeZipper.h"

#include <cstdint>

class DeZipperBank {
public:
    static constexpr uint32_t kSize = 16;

    DeZipperBank();

    void init(uint32_t index, double value) { state[index] = value; }
    DeZipper get(uint32_t index) const { return DeZipper{state[index], pole[index], gain[index]}; }

    // One smoothing step of the first `count` smoothers (4, 9 or 16) towards `targets`; output
    // i = step result i times `input`, rounded to single precision.
    void smoothAndScale(const double* targets, double input, float* output, uint32_t count)
    {
        encodeFrame(*this, targets, input, output, count);
    }

private:
    using EncodeFrame = void (*)(DeZipperBank&, const double*, double, float*, uint32_t);
    static void encodeFramePortable(DeZipperBank&, const double*, double, float*, uint32_t);
    static void encodeFrameAVX(DeZipperBank&, const double*, double, float*, uint32_t);
    static EncodeFrame chooseEncodeFrame();

    alignas(32) double state[kSize];
    alignas(32) double pole[kSize];
    alignas(32) double gain[kSize];
    EncodeFrame encodeFrame;
};
