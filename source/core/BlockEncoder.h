// BlockEncoder: a whole block of the encoder's output computed channel by channel instead of
// frame by frame, with the bits of the frame step (DeZipperBank::smoothAndScale) in every
// channel that carries sound. It steps with DeZipper's pole, gain and guard, as the bank does.
// Per channel, at the block start:
//   - the six channels whose gain is 0 at every position on the horizontal plane (ACN 2, 5, 7,
//     10, 12, 14) are exact zeros;
//   - a smoother at its fixed point (one more step leaves its state as it is, so every further
//     step returns the same value) makes its channel the input times that value: a scaled copy,
//     vectorised across time;
//   - the other smoothers are packed side by side into as few vectors as they fill and run
//     their recurrence (a multiply and two adds per frame, the only chain between frames); their
//     outputs leave through four-frame tiles, off the chain's way.
// It also says which channels came out all zero, from what it computed rather than by reading
// its outputs back. Stateless apart from the bank it is handed; audio thread only.
#pragma once

#include "DeZipperBank.h"
#include "FrameTile.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace BlockEncoder {

// Bit c: ACN channel c has the gain 0 at every position on the horizontal plane.
constexpr uint32_t kZeroChannels = 1u << 2 | 1u << 5 | 1u << 7 | 1u << 10 | 1u << 12 | 1u << 14;

namespace Detail {

constexpr uint32_t kChunkFrames = 256;
// Blocks shorter than this run frame by frame.
constexpr uint32_t kFrameByFrameBelow = 8;  // input converted to double once per chunk, on the stack
constexpr uint32_t kMaxLanes = DeZipperBank::kSize;

template <uint32_t Lanes>
struct Vectors {
    typedef double Doubles __attribute__((vector_size(8 * Lanes)));
    typedef float Floats __attribute__((vector_size(4 * Lanes)));
    typedef uint32_t Bits __attribute__((vector_size(4 * Lanes)));
    typedef int32_t Ints __attribute__((vector_size(4 * Lanes)));
    typedef float WideFloats __attribute__((vector_size(8 * Lanes)));  // as many bytes as Doubles
};

// Every lane of `v` set to `value` (by reference: a wide vector is never passed by value).
template <class V>
[[gnu::always_inline]] inline void broadcast(V& v, double value)
{
    v = V{};  // whole first, so that no compiler takes the lanes below for a partial write
    for (uint32_t l = 0; l < sizeof v / sizeof value; ++l)
        v[l] = value;
}

// The packed recurrences of the moving smoothers: lane j of vector k is smoother `channel[k *
// Lanes + j]` (padding lanes run on zeros and write nowhere).
struct Packed {
    alignas(32) double state[kMaxLanes] = {};
    alignas(32) double scaledTarget[kMaxLanes] = {};  // target times the gain, as each step has it
    float* output[kMaxLanes] = {};
    uint32_t channel[kMaxLanes] = {};
    alignas(32) uint32_t sound[kMaxLanes] = {};  // any bit but the sign set in an output sample
    uint32_t count = 0;
    // Every lane glides between two values of one sign, well away from 0, so the shorter chain
    // (see runChain) is expected to give the same bits.
    bool farFromZero = false;

    // Lanes from `count` up to the next multiple of four are zeros that write nowhere, and no
    // lane in use has made a sound yet.
    void padToFour()
    {
        const uint32_t padded = (count + 3) / 4 * 4;
        for (uint32_t lane = count; lane < padded; ++lane) {
            state[lane] = scaledTarget[lane] = 0.0;
            output[lane] = nullptr;
        }
        std::fill(sound, sound + padded, 0u);
    }
};

// A step result of at least this magnitude is left as it is by adding the denormal guard:
// 2^-46 has an ulp of 2^-98, and half of that exceeds the guard, so the sum rounds back.
constexpr double kGuardHasNoEffect = 0x1p-46;

// Runs the packed smoothers over `frames` frames of `input` (null: silence, nothing written)
// and writes their outputs at `first` onwards. kGuarded: each step adds the denormal guard to
// the state, as DeZipper::smooth does. Otherwise the state is the step result itself, one add
// shorter between frames, which is the same bits while every result has a magnitude of at least
// kGuardHasNoEffect; if one has not, nothing is kept (the outputs written are to be written
// again) and the answer is false.
template <uint32_t Lanes, uint32_t K, bool kGuarded>
[[gnu::always_inline]] inline bool runChain(Packed& packed, const double* input, uint32_t first, uint32_t frames)
{
    using Doubles = typename Vectors<Lanes>::Doubles;
    using Floats = typename Vectors<Lanes>::Floats;
    using Bits = typename Vectors<Lanes>::Bits;
    constexpr uint32_t kLanes = K * Lanes;
    constexpr uint32_t kGroups = (kLanes + 3) / 4;  // four lanes per tile column

    Doubles state[K], scaledTarget[K];
    Bits sound[K];
    for (uint32_t k = 0; k < K; ++k) {
        std::memcpy(&state[k], packed.state + k * Lanes, sizeof state[k]);
        std::memcpy(&scaledTarget[k], packed.scaledTarget + k * Lanes, sizeof scaledTarget[k]);
        std::memcpy(&sound[k], packed.sound + k * Lanes, sizeof sound[k]);
    }
    Doubles pole, guard, above, below;
    broadcast(pole, DeZipper::kPole);
    broadcast(guard, DeZipper::kDenormalGuard);
    broadcast(above, kGuardHasNoEffect);
    broadcast(below, -kGuardHasNoEffect);
    // All ones in a lane once a step result came closer to 0 than kGuardHasNoEffect.
    using Mask = decltype(pole < pole);
    Mask near[K] = {};
    Bits magnitude;
    for (uint32_t l = 0; l < Lanes; ++l)
        magnitude[l] = 0x7FFFFFFFu;

    // One step of every packed smoother; the outputs go to `row` (when there is input).
    auto step = [&](double sample, float* row) __attribute__((always_inline)) {
        Doubles scale;
        broadcast(scale, sample);
        for (uint32_t k = 0; k < K; ++k) {
            const Doubles y = state[k] * pole + scaledTarget[k];
            if constexpr (kGuarded) {
                state[k] = y + guard;
            } else {
                state[k] = y;
                near[k] |= (y < above) & (y > below);
            }
            if (row) {
                const Floats out = __builtin_convertvector(y * scale, Floats);
                Bits bits;
                std::memcpy(&bits, &out, sizeof bits);
                sound[k] |= bits & magnitude;
                std::memcpy(row + k * Lanes, &out, sizeof out);
            }
        }
    };

    uint32_t i = 0;
    if (!input) {
        for (; i < frames; ++i)
            step(0.0, nullptr);
    } else {
        alignas(16) float rows[FrameTiles::kFrames][kGroups * 4];
        for (auto& row : rows)  // the padding lanes of the last column
            std::fill(row + kLanes, row + kGroups * 4, 0.0f);
        for (; i + FrameTiles::kFrames <= frames; i += FrameTiles::kFrames) {
            for (uint32_t f = 0; f < FrameTiles::kFrames; ++f)
                step(input[i + f], rows[f]);
            for (uint32_t g = 0; g < kGroups; ++g) {
                FrameTiles::Quad q[4] = {FrameTiles::load(rows[0] + 4 * g), FrameTiles::load(rows[1] + 4 * g),
                                         FrameTiles::load(rows[2] + 4 * g), FrameTiles::load(rows[3] + 4 * g)};
                FrameTiles::transpose(q[0], q[1], q[2], q[3]);
                for (uint32_t j = 0; j < 4; ++j)
                    if (float* out = packed.output[4 * g + j])
                        FrameTiles::store(out + first + i, q[j]);
            }
        }
        for (; i < frames; ++i) {
            step(input[i], rows[0]);
            for (uint32_t lane = 0; lane < kLanes; ++lane)
                if (float* out = packed.output[lane])
                    out[first + i] = rows[0][lane];
        }
    }

    if constexpr (!kGuarded) {
        // The padding lanes run on zeros and do not count.
        for (uint32_t k = 0; k < K; ++k)
            for (uint32_t l = 0; l < Lanes; ++l)
                if (near[k][l] && k * Lanes + l < packed.count)
                    return false;
    }
    for (uint32_t k = 0; k < K; ++k) {
        std::memcpy(packed.state + k * Lanes, &state[k], sizeof state[k]);
        std::memcpy(packed.sound + k * Lanes, &sound[k], sizeof sound[k]);
    }
    return true;
}

// The packed smoothers over `frames` frames (see runChain): the shorter chain where it gives
// the same bits, else the guarded chain of DeZipper::smooth.
template <uint32_t Lanes, uint32_t K>
[[gnu::always_inline]] inline void runRecurrences(Packed& packed, const double* input, uint32_t first,
                                                  uint32_t frames)
{
    if (!packed.farFromZero || !runChain<Lanes, K, false>(packed, input, first, frames))
        runChain<Lanes, K, true>(packed, input, first, frames);
}

template <uint32_t Lanes>
[[gnu::always_inline]] inline void runRecurrences(Packed& packed, const double* input, uint32_t first,
                                                  uint32_t frames)
{
    // At most ten channels carry sound (third order), so at most three vectors of four lanes
    // or five of two.
    static_assert(Lanes == 2 || Lanes == 4, "two or four doubles per vector");
    switch ((packed.count + Lanes - 1) / Lanes) {
    case 0:
        return;
    case 1:
        return runRecurrences<Lanes, 1>(packed, input, first, frames);
    case 2:
        return runRecurrences<Lanes, 2>(packed, input, first, frames);
    case 3:
        return runRecurrences<Lanes, 3>(packed, input, first, frames);
    case 4:
        return runRecurrences<Lanes, (Lanes == 2 ? 4 : 3)>(packed, input, first, frames);
    default:
        return runRecurrences<Lanes, (Lanes == 2 ? 5 : 3)>(packed, input, first, frames);
    }
}

// output[i] = input[i] * gain rounded to single precision, the multiply in double as the frame
// step has it. With kClears, zeros into cleared[i] in the same pass: the conversions to single
// precision leave the stores idle half of the time, and a channel that is all zero takes those
// slots.
template <uint32_t Lanes, bool kClears>
[[gnu::always_inline]] inline void scaledCopy(float* output, float* cleared, const double* input, uint32_t frames,
                                              double gain)
{
    using Doubles = typename Vectors<Lanes>::Doubles;
    using Floats = typename Vectors<Lanes>::Floats;
    using WideFloats = typename Vectors<Lanes>::WideFloats;
    Doubles scale;
    broadcast(scale, gain);
    const WideFloats zero{};
    uint32_t i = 0;
    for (; i + 2 * Lanes <= frames; i += 2 * Lanes) {
        Doubles a, b;
        std::memcpy(&a, input + i, sizeof a);
        std::memcpy(&b, input + i + Lanes, sizeof b);
        const Floats outA = __builtin_convertvector(a * scale, Floats);
        const Floats outB = __builtin_convertvector(b * scale, Floats);
        std::memcpy(output + i, &outA, sizeof outA);
        std::memcpy(output + i + Lanes, &outB, sizeof outB);
        if constexpr (kClears) {
            // An empty asm that claims to change the pointer: the compiler can no longer see
            // that these stores fill a range, so it keeps them here instead of moving them out
            // of the loop into one call of memset after it.
            asm("" : "+r"(cleared));
            std::memcpy(cleared + i, &zero, sizeof zero);
        }
    }
    for (; i < frames; ++i) {
        output[i] = static_cast<float>(input[i] * gain);
        if constexpr (kClears)
            cleared[i] = 0.0f;
    }
}

// samples[i] = input[i], widened to double. Returns the largest magnitude among the inputs, as
// its bits (NaN above infinity above the rest), measured in the same pass.
template <uint32_t Lanes>
[[gnu::always_inline]] inline uint32_t widenAndMeasure(const float* input, double* samples, uint32_t frames)
{
    using Doubles = typename Vectors<Lanes>::Doubles;
    using Floats = typename Vectors<Lanes>::Floats;
    using Ints = typename Vectors<Lanes>::Ints;
    Ints largestLanes{};
    uint32_t i = 0;
    for (; i + Lanes <= frames; i += Lanes) {
        Floats in;
        std::memcpy(&in, input + i, sizeof in);
        const Doubles wide = __builtin_convertvector(in, Doubles);
        std::memcpy(samples + i, &wide, sizeof wide);
        Ints bits;
        std::memcpy(&bits, &in, sizeof bits);
        bits &= 0x7FFFFFFF;
        largestLanes = bits > largestLanes ? bits : largestLanes;
    }
    int32_t largest = 0;
    for (uint32_t l = 0; l < Lanes; ++l)
        largest = std::max(largest, largestLanes[l]);
    for (; i < frames; ++i) {
        samples[i] = input[i];
        int32_t bits;
        std::memcpy(&bits, input + i, sizeof bits);
        largest = std::max(largest, bits & 0x7FFFFFFF);
    }
    return static_cast<uint32_t>(largest);
}

// Zeros into `frames` samples, two vectors at a time as far as they fill. Stores of our own
// rather than memset: for channels of 512 frames, glibc's memset was never faster on the AMD
// cores we measured and took up to 1.8 times as long, depending on where the buffers lie.
template <uint32_t Lanes>
[[gnu::always_inline]] inline void clear(float* samples, uint32_t frames)
{
    using WideFloats = typename Vectors<Lanes>::WideFloats;
    constexpr uint32_t kWidth = sizeof(WideFloats) / sizeof(float);
    const WideFloats zero{};
    uint32_t i = 0;
    for (; i + 2 * kWidth <= frames; i += 2 * kWidth) {
        // The empty asm claims to change the pointer, which hides its progress from the
        // compiler: otherwise it recognises the loop and calls memset after all.
        asm("" : "+r"(samples));
        std::memcpy(samples + i, &zero, sizeof zero);
        std::memcpy(samples + i + kWidth, &zero, sizeof zero);
    }
    for (; i < frames; ++i) {
        asm("" : "+r"(samples));  // as above, for the tail
        samples[i] = 0.0f;
    }
}

}  // namespace Detail

// What encode keeps between blocks: the packed moving smoothers, and the settled channels with
// their step results. Once a block finds every smoother settled, the next blocks skip sorting
// the channels until the caller says that the smoothers or their targets changed (forget).
struct Workspace {
    void forget() { allSettledFor = 0; }

    Detail::Packed moving;
    uint32_t settledChannel[DeZipperBank::kSize] = {};
    double settledGain[DeZipperBank::kSize] = {};
    uint32_t settledCount = 0;
    uint32_t allSettledFor = 0;  // the channel count of that block; 0: sort again
};

// A short block frame by frame: the bank's own frame step for all N smoothers (a settled one
// returns its constant, so no channel needs sorting), the outputs stored straight into the
// channels. Same contract as encode.
template <uint32_t N, uint32_t Lanes>
[[gnu::always_inline]] inline uint64_t encodeFrames(DeZipperBank& bank, const double* targets, const float* input,
                                                    float* const* outputs, uint32_t frames)
{
    typedef uint32_t Bits __attribute__((vector_size(16)));
    constexpr uint32_t kQuads = (N + 3) / 4;
    // The bits kept of each step result: none in the zero channels, all but the sign elsewhere
    // (for telling silence apart).
    Bits keep[kQuads], magnitude[kQuads];
    for (uint32_t c = 0; c < 4 * kQuads; ++c) {
        keep[c / 4][c % 4] = c < N && !(kZeroChannels >> c & 1) ? ~0u : 0u;
        magnitude[c / 4][c % 4] = 0x7FFFFFFFu;
    }
    Bits sound[kQuads] = {};
    alignas(16) float row[4 * kQuads] = {};
    for (uint32_t i = 0; i < frames; ++i) {
        // The input sample is read before any output of the frame is written (in place).
        bank.smoothAndScale<N, Lanes>(targets, input ? static_cast<double>(input[i]) : 0.0, row);
        for (uint32_t q = 0; q < kQuads; ++q) {
            Bits bits;
            std::memcpy(&bits, row + 4 * q, sizeof bits);
            bits = input ? bits & keep[q] : Bits{};
            sound[q] |= bits & magnitude[q];
            std::memcpy(row + 4 * q, &bits, sizeof bits);
        }
        for (uint32_t c = 0; c < N; ++c)
            if (float* out = outputs[c])
                out[i] = row[c];
    }
    uint64_t silent = 0;
    for (uint32_t c = 0; c < N; ++c)
        if (sound[c / 4][c % 4] == 0)
            silent |= uint64_t{1} << c;
    return silent;
}

// Encodes one block: the first N smoothers of `bank` (4, 9 or 16) step `frames` times towards
// `targets`, and output channel c (null: not written, the smoother still steps) receives the
// step results times `input` (null: silence). Returns the silence flags of the N channels (bit
// c: every sample written is 0). The input may be one of the outputs (in-place processing).
// `workspace` is the caller's, kept between blocks so that a block need not clear it.
template <uint32_t N, uint32_t Lanes>
[[gnu::always_inline]] inline uint64_t encode(DeZipperBank& bank, const double* targets, const float* input,
                                              float* const* outputs, uint32_t frames, Workspace& workspace)
{
    using namespace Detail;
    static_assert(N <= DeZipperBank::kSize, "the bank holds sixteen smoothers");
    // Too short a block to repay sorting the channels and their per-channel loops. The frame
    // steps leave a settled smoother as it is, so a sort kept in the workspace stays right;
    // one that is not kept is made again by the next block.
    if (frames < kFrameByFrameBelow)
        return encodeFrames<N, Lanes>(bank, targets, input, outputs, frames);
    double* state = bank.states();

    // Sort the channels: zero, settled (with their constant step result) or moving.
    Packed& packed = workspace.moving;
    uint32_t* const settledChannel = workspace.settledChannel;
    double* const settledGain = workspace.settledGain;
    if (workspace.allSettledFor != N) {
        packed.count = 0;
        packed.farFromZero = true;
        workspace.settledCount = 0;
        for (uint32_t c = 0; c < N; ++c) {
            if (kZeroChannels >> c & 1)
                continue;
            const double y = state[c] * DeZipper::kPole + targets[c] * DeZipper::kGain;
            if (y + DeZipper::kDenormalGuard == state[c]) {
                settledChannel[workspace.settledCount] = c;
                settledGain[workspace.settledCount++] = y;
            } else {
                // A glide from the state towards the target stays between the two.
                constexpr double kFar = 64 * kGuardHasNoEffect;
                packed.farFromZero = packed.farFromZero && ((state[c] >= kFar && targets[c] >= kFar) ||
                                                            (state[c] <= -kFar && targets[c] <= -kFar));
                const uint32_t lane = packed.count++;
                packed.channel[lane] = c;
                packed.state[lane] = state[c];
                packed.scaledTarget[lane] = targets[c] * DeZipper::kGain;
                packed.output[lane] = outputs[c];
            }
        }
        packed.padToFour();
        workspace.allSettledFor = packed.count == 0 ? N : 0;
    }
    const uint32_t settledCount = workspace.settledCount;

    uint64_t silent = 0;
    uint32_t largest = 0;
    if (!input) {
        Detail::runRecurrences<Lanes>(packed, nullptr, 0, frames);
        for (uint32_t c = 0; c < N; ++c)
            if (outputs[c])
                clear<Lanes>(outputs[c], frames);
        silent = (uint64_t{1} << N) - 1;
    } else {
        float* zeroOutput[N];
        uint32_t zeroCount = 0;
        for (uint32_t c = 0; c < N; ++c) {
            if (kZeroChannels >> c & 1) {
                if (outputs[c])
                    zeroOutput[zeroCount++] = outputs[c];
                silent |= uint64_t{1} << c;
            }
        }
        // Chunk by chunk, the input is read (into doubles) before any output of the chunk is
        // written, so an output that is the input is safe. The zero channels are cleared beside
        // the scaled copies as far as there are copies, on their own after that.
        alignas(32) double samples[kChunkFrames];
        for (uint32_t first = 0; first < frames; first += kChunkFrames) {
            const uint32_t count = std::min(kChunkFrames, frames - first);
            largest = std::max(largest, widenAndMeasure<Lanes>(input + first, samples, count));
            Detail::runRecurrences<Lanes>(packed, samples, first, count);
            uint32_t z = 0;
            for (uint32_t s = 0; s < settledCount; ++s) {
                float* out = outputs[settledChannel[s]];
                if (!out)
                    continue;
                if (z < zeroCount)
                    scaledCopy<Lanes, true>(out + first, zeroOutput[z++] + first, samples, count, settledGain[s]);
                else
                    scaledCopy<Lanes, false>(out + first, nullptr, samples, count, settledGain[s]);
            }
            for (; z < zeroCount; ++z)
                clear<Lanes>(zeroOutput[z] + first, count);
        }
        // A scaled copy is all zero when its loudest sample is (rounding keeps the order of
        // magnitudes), and a sample that is no number makes no silence.
        float loudest;
        std::memcpy(&loudest, &largest, sizeof loudest);
        for (uint32_t s = 0; s < settledCount; ++s)
            if (static_cast<float>(static_cast<double>(loudest) * settledGain[s]) == 0.0f)
                silent |= uint64_t{1} << settledChannel[s];
        for (uint32_t lane = 0; lane < packed.count; ++lane)
            if (packed.sound[lane] == 0)
                silent |= uint64_t{1} << packed.channel[lane];
    }
    for (uint32_t lane = 0; lane < packed.count; ++lane)
        state[packed.channel[lane]] = packed.state[lane];
    return silent;
}

}  // namespace BlockEncoder
