// DeZipper: the one-pole smoother that glides one encoder gain towards its target, one step per
// frame. The pole is fixed per sample (the single-precision 0.998), so the glide takes about 500
// samples whatever the rate. Audio thread only.
#pragma once

struct DeZipper {
    // 0.998 rounded to single precision, widened; the gain is exactly 1 - pole.
    static constexpr double kPole = 0.99800002574920654;
    static constexpr double kGain = 1.0 - kPole;
    // 1e-30 rounded to single precision, widened: keeps the state away from denormals.
    static constexpr double kDenormalGuard = 1.0000000031710769e-30;

    void init(double value) { state = value; }

    double smooth(double target)
    {
        const double y = state * pole + target * gain;
        state = y + kDenormalGuard;
        return y;
    }

    double state = 0.0;
    double pole = kPole;
    double gain = kGain;
};
