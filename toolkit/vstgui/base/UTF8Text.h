// Text as cairo takes it: valid UTF-8. Text that comes from a UI description, a host or a plug-in
// may hold bytes that are no UTF-8 (a Latin-1 name, a cut multi-byte character); cairo refuses
// such text and, worse, leaves its context in an error state that stops all later drawing. The
// drawing code passes every string through here first. Plain functions; any thread.
#pragma once

#include <string>

namespace VSTGUI {

// Whether text is well-formed UTF-8 (no stray continuation bytes, no truncated, overlong or
// surrogate sequences, nothing above U+10FFFF).
bool isValidUTF8(const std::string& text);
// text with every byte that is not part of a well-formed sequence replaced by U+FFFD (the
// replacement character); valid text comes back unchanged.
std::string toValidUTF8(const std::string& text);

} // namespace VSTGUI
