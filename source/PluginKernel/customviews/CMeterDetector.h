// CMeterDetector: the envelope follower behind a level meter. Each detect call is one step (one
// editor timer tick for the meters): the input, rectified or squared, pulls the envelope up with
// the attack coefficient and lets it fall with the release coefficient; the result is the
// envelope (its square root in RMS mode), optionally on a decibel scale from -60 dB (0) to
// 0 dB (1). A plain value, owned by its meter; UI thread.
#pragma once

#include <cstdint>

namespace VSTGUI {

class CMeterDetector {
public:
    enum DetectMode : uint32_t { kPeak = 0, kMeanSquare = 1, kRMS = 2 };

    // Stores the settings, clears the envelope and computes both coefficients. sampleRate is
    // detect calls per second, the times are in milliseconds; any other mode detects peaks.
    void init(float sampleRate, float attackTime, float releaseTime, bool analogTC, uint32_t detectMode,
              bool logDetector);
    void setAttackTime(float timeMs);
    void setReleaseTime(float timeMs);
    void setTCModeAnalog(bool analog);
    void prepareForPlay() { envelope = 0; }
    float detect(float input);

    // The coefficient of a time: exp(k / (time * sampleRate / 1000)), k = ln 0.367 (the envelope
    // covers 63.3 % of a step in that time) when analog, ln 0.01 (99 %) otherwise. A time of 0
    // gives 0 (the envelope follows at once).
    float coefficientOf(float timeMs) const;

    float attackCoeff{0};
    float releaseCoeff{0};
    float attackTime{0};
    float releaseTime{0};
    float sampleRate{44100};
    float envelope{0};
    bool analogTC{false};
    bool logDetector{false};
    uint32_t detectMode{kPeak};
};

} // namespace VSTGUI
