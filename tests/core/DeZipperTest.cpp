/*
 * Pins the constants and single step of DeZipper, then uses it as the reference for DeZipperBank.
 * Both get the same starts, targets and inputs for 2000 frames, and the bank's outputs must match
 * in every bit for each tested combination of channel count and vector width.
 */
#include "DeZipper.h"
#include "DeZipperBank.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

TEST(DeZipper, ConstantsAreTheSinglePrecisionPole)
{
    EXPECT_EQ(DeZipper::kPole, static_cast<double>(0.998f));
    // This is exactly 1 - kPole: 0.998f widened to double is about 0.99800002575, so the gain
    // falls just short of 0.002 and a constant target is reached without a level error.
    EXPECT_EQ(DeZipper::kGain, 0.001999974250793457);
    EXPECT_EQ(DeZipper::kDenormalGuard, static_cast<double>(1e-30f));
}

// The bank and the block engine step with DeZipper's constants, the definition (and the tests'
// frame-by-frame reference) with a DeZipper's own fields: they must start out the same.
TEST(DeZipper, FieldsStartOnTheConstantsTheEnginesStepWith)
{
    const DeZipper smoother;
    EXPECT_EQ(smoother.pole, DeZipper::kPole);
    EXPECT_EQ(smoother.gain, DeZipper::kGain);
}

TEST(DeZipper, StepGlidesAndKeepsTheGuardOutOfTheOutput)
{
    DeZipper smoother;
    smoother.init(1.0);
    const double first = smoother.smooth(-1.0);
    EXPECT_EQ(first, 1.0 * DeZipper::kPole + -1.0 * DeZipper::kGain);
    // The guard is far below an ulp of 0.996, so it only matters once the state comes close to
    // zero.
    EXPECT_EQ(smoother.state, first + DeZipper::kDenormalGuard);
    EXPECT_EQ(static_cast<float>(first), 0.9960000514984131f);
}

// Every vector width of the bank must give the bits of sixteen scalar DeZippers.
template <uint32_t N, uint32_t Lanes>
void expectBankMatchesScalarSmoothers()
{
    // The seed depends on both parameters, 42 for <4, 2> and 94 for <9, 4>, so a failure repeats
    // on the next run.
    std::mt19937 random(N * 10 + Lanes);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    DeZipperBank bank;
    DeZipper reference[16];
    for (uint32_t i = 0; i < 16; ++i) {
        const double start = value(random);
        bank.init(i, start);
        reference[i].init(start);
    }
    double targets[16];
    for (int frame = 0; frame < 2000; ++frame) {
        // After 300 frames about 55 % of the distance is left (0.998 to the power 300), so new
        // targets arrive in mid-glide.
        if (frame % 300 == 0)
            for (double& t : targets)
                t = value(random);
        const double input = static_cast<float>(value(random));
        float output[16] = {};
        bank.smoothAndScale<N, Lanes>(targets, input, output);
        for (uint32_t i = 0; i < N; ++i) {
            // The product is formed in double and rounded to float once; rounding the gain first
            // could change the last bit.
            const float expected = static_cast<float>(reference[i].smooth(targets[i]) * input);
            ASSERT_EQ(std::memcmp(&output[i], &expected, sizeof expected), 0)
                << "lane " << i << " of " << N << " at frame " << frame << " with " << Lanes << " lanes";
        }
    }
}

TEST(DeZipperBank, EveryWidthIsBitIdenticalToScalarSmoothers)
{
    expectBankMatchesScalarSmoothers<4, 2>();
    // Nine leaves one channel over after whole vectors of 2 or of 4.
    expectBankMatchesScalarSmoothers<9, 2>();
    expectBankMatchesScalarSmoothers<16, 2>();
    expectBankMatchesScalarSmoothers<4, 4>();
    expectBankMatchesScalarSmoothers<9, 4>();
    expectBankMatchesScalarSmoothers<16, 4>();
}
