// What the checks of velmora-juce-host share: the log every check writes one line to, the
// expected Ambisonic gains, parameter lookup by VST3 ID, JUCE's message loop run until a
// condition holds, and the sine render that drives an instance block by block and compares its
// outputs with those gains. Everything runs on the
// program's main thread (JUCE's message thread, which also calls the processing); the checks own
// the instances they create and only borrow them to these helpers.
#pragma once

#include "VelmoraParameters.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <functional>
#include <memory>

namespace JuceHost {

constexpr double kSampleRate = 48000.0;
constexpr int kBlockSize = 512;
constexpr int kMaxChannels = 16;
// Values a host reads back: single-precision normalised values of double-precision plain ones.
constexpr double kValueTolerance = 1.0e-6;

// VST3 parameter IDs the plug-in publishes.
constexpr int kParamX = ControlID::kX;
constexpr int kParamY = ControlID::kY;
constexpr int kParamNFC = ControlID::kNFC;
constexpr int kParamScaleGUI = ControlID::kScaleGUI;
constexpr int kParamBypass = static_cast<int>(kBypassParamID);

using Gains = std::array<double, kMaxChannels>;

class CheckLog {
public:
    bool expect(bool passed, const juce::String& what);
    void note(const juce::String& text);
    int failures() const { return failedCount; }
    void summary() const;

private:
    int passedCount = 0;
    int failedCount = 0;
};

// A source on the 4 m circle at the given azimuth (radians, counter-clockwise from +X): the real
// spherical harmonics at elevation 0 up to third order, ACN order, SN3D, no Condon-Shortley phase.
Gains gainsOnCircle(double azimuth);

// The normalised value of a position in metres: X (front) and Y (left) both run from -4 to 4 m.
float normalisedPosition(double metres);

// The parameter JUCE lists for the VST3 parameter ID, or null.
juce::AudioProcessorParameter* findParameter(juce::AudioPluginInstance& plugin, int id);

// As a host's automation or generic editor does: JUCE passes the change to the plug-in's
// processing with the next block and to its controller.
void setParameter(juce::AudioPluginInstance& plugin, int id, float normalised);

// Runs JUCE's message loop (which serves the plug-in's run loop too) until done() or the
// timeout; false at the timeout.
bool runUntil(const std::function<bool()>& done, int timeoutMs);

// A fresh instance of the plug-in, prepared by the caller; null (with a failed check) when JUCE
// cannot create one.
std::unique_ptr<juce::AudioPluginInstance> createInstance(CheckLog& log, juce::AudioPluginFormat& format,
                                                          const juce::PluginDescription& description);

// Runs an instance block by block with a 440 Hz sine of amplitude 0.5 on its input and keeps the
// last block's input and outputs. The sine's phase runs on across calls and instances. The host's
// buffer has as many channels as the instance's output bus (at most 16).
class SineRender {
public:
    explicit SineRender(int outputChannels = kMaxChannels);

    // Processes the given time; false when an output sample was not finite.
    bool run(juce::AudioPluginInstance& plugin, double seconds);

    int channels() const { return buffer.getNumChannels(); }
    double lastBlockPeak() const { return buffer.getMagnitude(0, kBlockSize); }
    // The largest difference over the last block between an output and the input times its gain.
    double largestDeviation(const Gains& expected) const;
    // Least-squares gain of each output against the input over the last block (0 beyond the
    // render's channels).
    Gains measuredGains() const;

private:
    juce::AudioBuffer<float> buffer;
    juce::AudioBuffer<float> lastInput;
    double phase = 0.0;
};

// Renders one position long enough to settle and compares every output channel of the render
// with the gains of a source at the given azimuth on the 4 m circle.
void checkEncoding(CheckLog& log, SineRender& render, juce::AudioPluginInstance& plugin, const juce::String& position,
                   double azimuth);

}  // namespace JuceHost
