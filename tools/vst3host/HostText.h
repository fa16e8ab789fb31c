// UTF-16 texts from the plug-in (titles, units, display strings, bus names) as UTF-8 for
// comparisons and printing. Pure functions, any thread.
#pragma once

#include "pluginterfaces/base/ftypes.h"

#include <string>

namespace VST3Host {

// At most `capacity` characters are read; an unpaired surrogate becomes U+FFFD.
std::string toUtf8(const Steinberg::char16* text, Steinberg::int32 capacity = 128);

// ASCII/UTF-8 text as a terminated UTF-16 string (for text the host sends).
std::u16string toUtf16(const std::string& text);

}  // namespace VST3Host
