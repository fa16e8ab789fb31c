// UTF-8 checks; see UTF8Text.h.
#include "UTF8Text.h"

#include <cstddef>

namespace VSTGUI {

namespace {

// The length of the well-formed sequence that starts at text[i], or 0 when none does.
size_t sequenceLength(const std::string& text, size_t i)
{
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80)
        return 1;
    size_t length;
    // The second byte carries the special cases: its range narrows for some leads, while later
    // bytes always span 0x80 to 0xBF. Leads 0xC0 and 0xC1 are refused below because they could
    // only start overlong forms.
    unsigned char low = 0x80, high = 0xBF; // allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0; // no overlong forms
        else if (lead == 0xED)
            high = 0x9F; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F; // nothing above U+10FFFF
    } else {
        return 0;
    }
    // This must come before the reads of the following bytes: a lone 0xE2 at the end of text asks
    // for three bytes and gets 0 here.
    if (i + length > text.size())
        return 0;
    if (byte(i + 1) < low || byte(i + 1) > high)
        return 0;
    for (size_t k = 2; k < length; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF)
            return 0;
    return length;
}

} // namespace

bool isValidUTF8(const std::string& text)
{
    for (size_t i = 0; i < text.size();) {
        const size_t length = sequenceLength(text, i);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

std::string toValidUTF8(const std::string& text)
{
    if (isValidUTF8(text))
        return text;
    std::string valid;
    // Only a starting size: each replaced byte grows to three, so the string may still reallocate.
    valid.reserve(text.size() + 8);
    for (size_t i = 0; i < text.size();) {
        const size_t length = sequenceLength(text, i);
        if (length == 0) {
            valid += "\xEF\xBF\xBD";
            // Skips one byte, not the length the lead announced, so good text after a cut sequence
            // survives: 'a' E2 82 'b' becomes 'a', two replacement characters, 'b'.
            ++i;
        } else {
            valid.append(text, i, length);
            i += length;
        }
    }
    return valid;
}

} // namespace VSTGUI
