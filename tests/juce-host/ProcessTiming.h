// The timing mode of velmora-juce-host (--time): how long an Ambisonic-to-headphones plug-in
// takes to process in JUCE's VST3 hosting, the way a JUCE host runs a decoder on a third-order
// bus. Each bundle gets a fresh instance with 16 channels in and 2 out, at 48 kHz in blocks of
// 64 frames, fed noise on all 16 channels in real-time mode; after a second of warm-up it runs
// rounds of two seconds each and prints each round's and the median nanoseconds per frame. Any
// bundle can be timed, so the monitor and another decoder meet in one run of the same host.
// Main thread (JUCE's message thread, which also calls the processing).
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace JuceHost {

// 0 when every bundle was timed; 2 when one could not be loaded or set to 16 in and 2 out.
int timeProcessing(const juce::StringArray& bundles, int rounds);

}  // namespace JuceHost
