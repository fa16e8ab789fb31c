// The bus layouts JUCE can give the plug-in: the layout the plug-in reports, taken back when JUCE
// proposes it (as JUCE does before it processes), a mono source with each Ambisonic order, and a
// mono track encoding into first order. Main thread; the check owns the instance it creates.
#pragma once

#include "JuceHostSupport.h"

namespace JuceHost {

void checkMonoSourceLayouts(CheckLog& log, juce::AudioPluginFormat& format, const juce::PluginDescription& description);

}  // namespace JuceHost
