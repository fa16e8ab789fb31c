/*
 * Advances a bank of one-pole gain smoothers by one frame and writes each smoothed gain times the
 * input sample as a float. The constructor picks the AVX or the portable entry point once, by what
 * the CPU supports. Both inline the same step over the bank's arrays, and each call moves the
 * state on.
 */
#include "DeZipperBank.h"

namespace {

// One step of N lanes. The same source is compiled for the portable baseline and for AVX; both
// evaluate every lane as DeZipper::smooth does (no fused multiply-add: the build turns
// contraction off), so the choice changes speed, never a bit of output.
template <uint32_t N>
[[gnu::always_inline]] inline void stepLanes(double* __restrict state, const double* __restrict pole,
                                             const double* __restrict gain, const double* __restrict targets,
                                             double input, float* __restrict output)
{
    for (uint32_t i = 0; i < N; ++i) {
        const double y = state[i] * pole[i] + targets[i] * gain[i];
        // The guard enters the state only, after y is taken, so this frame's output is free of it.
        // From state 0 with target 1 and input 0.5, y is about 0.002 and the output about 0.001.
        state[i] = y + DeZipper::kDenormalGuard;
        output[i] = static_cast<float>(y * input);
    }
}

// Constant lane counts let the compiler unroll and vectorise, and forced inlining compiles the
// step for the caller's instruction set.
[[gnu::always_inline]] inline void stepAnyCount(double* __restrict state, const double* __restrict pole,
                                                const double* __restrict gain, const double* __restrict targets,
                                                double input, float* __restrict output, uint32_t count)
{
    switch (count) {
    case 4:
        stepLanes<4>(state, pole, gain, targets, input, output);
        break;
    case 9:
        stepLanes<9>(state, pole, gain, targets, input, output);
        break;
    case 16:
        stepLanes<16>(state, pole, gain, targets, input, output);
        break;
    default:
        // Other counts stop at kSize: 20 writes 16 outputs and leaves the last 4 untouched; 0
        // changes nothing.
        for (uint32_t i = 0; i < count && i < DeZipperBank::kSize; ++i) {
            const double y = state[i] * pole[i] + targets[i] * gain[i];
            state[i] = y + DeZipper::kDenormalGuard;
            output[i] = static_cast<float>(y * input);
        }
        break;
    }
}

}  // namespace

DeZipperBank::DeZipperBank() : encodeFrame(chooseEncodeFrame())
{
    const DeZipper initial;
    for (uint32_t i = 0; i < kSize; ++i) {
        state[i] = initial.state;
        pole[i] = initial.pole;
        gain[i] = initial.gain;
    }
}

void DeZipperBank::encodeFramePortable(DeZipperBank& bank, const double* targets, double input, float* output,
                                       uint32_t count)
{
    stepAnyCount(bank.state, bank.pole, bank.gain, targets, input, output, count);
}

__attribute__((target("avx"))) void DeZipperBank::encodeFrameAVX(DeZipperBank& bank, const double* targets,
                                                                 double input, float* output, uint32_t count)
{
    stepAnyCount(bank.state, bank.pole, bank.gain, targets, input, output, count);
}

DeZipperBank::EncodeFrame DeZipperBank::chooseEncodeFrame()
{
    // Sets up the data the feature query reads, in case this runs before the runtime's own
    // constructors.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx") ? &encodeFrameAVX : &encodeFramePortable;
}
