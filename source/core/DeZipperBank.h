// DeZipperBank: the states of the encoder's sixteen DeZippers side by side, so one frame smooths
// all of them in a few vector operations. Every lane steps with DeZipper's own pole, gain and
// guard (kPole, kGain, kDenormalGuard), the one place the block engine reads them too, and
// computes exactly what DeZipper::smooth computes, in the same order of operations, so the output
// is bit-identical to a loop over sixteen DeZippers. Owned by the encoder; audio thread.
#pragma once

#include "DeZipper.h"

#include <cstdint>

class DeZipperBank {
public:
    static constexpr uint32_t kSize = 16;

    DeZipperBank()
    {
        for (double& s : state)
            s = 0.0;
    }

    void init(uint32_t index, double value) { state[index] = value; }
    // The sixteen states, for a block engine that runs the same steps its own way.
    double* states() { return state; }

    // One smoothing step of the first N smoothers (4, 9 or 16) towards `targets`; output i =
    // step result i times `input`, rounded to single precision. Lanes is the vector width in
    // doubles (2 for the x86-64 baseline, 4 where AVX is enabled). The compiler's vector types
    // do lane-wise multiplies and adds exactly as the scalar definition (contraction is off),
    // so every width gives the same bits as DeZipper::smooth.
    template <uint32_t N, uint32_t Lanes>
    [[gnu::always_inline]] inline void smoothAndScale(const double* targets, double input, float* output)
    {
        static_assert(N <= kSize, "the bank holds sixteen smoothers");
        using Doubles = typename Vectors<Lanes>::Doubles;
        using Floats = typename Vectors<Lanes>::Floats;

        constexpr uint32_t kVectorLanes = N - N % Lanes;
        Doubles scale{}, p{}, g{};  // whole first, then lane by lane
        for (uint32_t l = 0; l < Lanes; ++l) {
            scale[l] = input;
            p[l] = DeZipper::kPole;
            g[l] = DeZipper::kGain;
        }
        for (uint32_t i = 0; i < kVectorLanes; i += Lanes) {
            Doubles s, t;
            __builtin_memcpy(&s, state + i, sizeof s);
            __builtin_memcpy(&t, targets + i, sizeof t);
            const Doubles y = s * p + t * g;
            const Doubles next = y + DeZipper::kDenormalGuard;
            __builtin_memcpy(state + i, &next, sizeof next);
            const Floats out = __builtin_convertvector(y * scale, Floats);
            __builtin_memcpy(output + i, &out, sizeof out);
        }
        for (uint32_t i = kVectorLanes; i < N; ++i) {
            const double y = state[i] * DeZipper::kPole + targets[i] * DeZipper::kGain;
            state[i] = y + DeZipper::kDenormalGuard;
            output[i] = static_cast<float>(y * input);
        }
    }

private:
    template <uint32_t Lanes>
    struct Vectors;

    alignas(32) double state[kSize];
};

template <>
struct DeZipperBank::Vectors<2> {
    typedef double Doubles __attribute__((vector_size(16)));
    typedef float Floats __attribute__((vector_size(8)));
};

template <>
struct DeZipperBank::Vectors<4> {
    typedef double Doubles __attribute__((vector_size(32)));
    typedef float Floats __attribute__((vector_size(16)));
};
