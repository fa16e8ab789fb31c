// The editor check of velmora-juce-host: the plug-in's editor opened by JUCE's VST3 hosting in a
// JUCE window on the X server of $DISPLAY (no window manager needed), its size and pixels read
// back from the server, and "Scale GUI" changed through JUCE's parameter. Without a display the
// check is noted as skipped. Main thread (JUCE's message thread).
#pragma once

#include "JuceHostSupport.h"

namespace JuceHost {

void checkEditor(CheckLog& log, juce::AudioPluginFormat& format, const juce::PluginDescription& description);

// JUCE's windows take some atoms that only a window manager makes (it asks for them "if they
// exist" and then sets properties with atom 0, which the server refuses with an error that ends
// the program). Under a bare X server (Xvfb) this makes them first, on a connection kept open to
// the end of the program: a server without clients may reset, and atoms go with a reset. Call
// before JUCE starts. Does nothing without a display.
void prepareDisplayWithoutWindowManager();

} // namespace JuceHost
