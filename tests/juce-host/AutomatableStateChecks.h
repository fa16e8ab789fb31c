// What a host may automate comes back with the project: every parameter JUCE lists as automatable
// is set to a random value, the instance processes on and is saved, and a fresh instance restored
// from the saved state must read every one of those values back. Main thread; the check owns the
// instances it creates.
#pragma once

#include "JuceHostSupport.h"

namespace JuceHost {

void checkAutomatableValuesSurviveRestore(CheckLog& log, juce::AudioPluginFormat& format,
                                          const juce::PluginDescription& description);

}  // namespace JuceHost
