// The monitor's checks of velmora-juce-host: Velmora Monitor loaded by JUCE's VST3 hosting (its
// buses, parameters and latency), its editor in a JUCE window when there is an X display, and the
// chain a user builds, the encoder with a source at +90 degrees (left) into the monitor: the left
// ear is at least 6 dB louder from 1 to 4 kHz and leads the right by 0.4 to 0.9 ms. Main thread
// (JUCE's message thread, which also calls the processing).
#pragma once

#include "JuceHostSupport.h"

namespace JuceHost {

// encoder: the encoder's description (found by the main checks); monitorBundle: the path of
// "Velmora Monitor.vst3".
void checkMonitor(CheckLog& log, juce::AudioPluginFormat& format, const juce::PluginDescription& encoder,
                  const juce::String& monitorBundle);

}  // namespace JuceHost
