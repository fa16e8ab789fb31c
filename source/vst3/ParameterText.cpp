/*
 * Converts between the core's byte strings or numbers and the host's UTF-16 fields. Both writers
 * refuse a null field or a capacity below 1, then hand over to widenBytes, which relies on that to
 * have room for the terminator. Reading copies the ASCII start of the text into a local buffer for
 * sscanf.
 */
#include "ParameterText.h"

#include "DecimalText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Steinberg {
namespace Vst {
namespace Korvo {

namespace {

// Longer than any number the display can show; a number's text beyond it is not worth reading.
constexpr int32 kNumberTextCapacity = 128;

void widenBytes(const char* bytes, int32 length, TChar* field, int32 capacity)
{
    const int32 kept = std::min(length, capacity - 1);
    // The step through unsigned char keeps bytes above 0x7F positive: 0xE9 becomes 0x00E9, not
    // 0xFFE9.
    for (int32 i = 0; i < kept; ++i)
        field[i] = static_cast<TChar>(static_cast<unsigned char>(bytes[i]));
    field[kept] = 0;
}

}  // namespace

void widenToField(const std::string& text, TChar* field, int32 capacity)
{
    if (!field || capacity <= 0)
        return;
    // Limited while still a size_t, so a very long text cannot turn negative as an int32.
    widenBytes(text.data(), static_cast<int32>(std::min<size_t>(text.size(), static_cast<size_t>(capacity))), field,
               capacity);
}

void printFixed(double value, int32 decimals, TChar* field, int32 capacity)
{
    if (!field || capacity <= 0)
        return;
    // Clamped before the unsigned cast, which would turn -1 into 4294967295.
    const std::string text = roundedDecimalText(value, static_cast<uint32>(std::clamp(decimals, 0, 64)));
    widenBytes(text.data(), static_cast<int32>(std::min<size_t>(text.size(), kNumberTextCapacity - 1)), field,
               capacity);
}

bool parseNumber(const TChar* text, double& value)
{
    if (!text)
        return false;
    char ascii[kNumberTextCapacity];
    int32 length = 0;
    for (; length < kNumberTextCapacity - 1 && text[length] != 0; ++length) {
        const auto unit = static_cast<char16>(text[length]);
        if (unit > 0x7F)
            break;
        ascii[length] = static_cast<char>(unit);
    }
    ascii[length] = 0;
    double parsed = 0.0;
    if (std::sscanf(ascii, "%lf", &parsed) != 1 || std::isnan(parsed))
        return false;
    value = parsed;
    return true;
}

}  // namespace Korvo
}  // namespace Vst
}  // namespace Steinberg
