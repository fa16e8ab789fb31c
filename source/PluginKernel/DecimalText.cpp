// Numbers as decimal text; see DecimalText.h.
#include "DecimalText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <system_error>

namespace {

// More decimals than any display asks for; the digits beyond a value's precision are zeros.
constexpr uint32_t kMostDecimals = 64;
// The significant digits a single-precision value carries.
constexpr int kSignificantDigits = 7;

bool isSpace(char c) { return c == ' ' || c == '\t'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

size_t skipSpaces(const std::string& text, size_t at)
{
    while (at < text.size() && isSpace(text[at]))
        ++at;
    return at;
}

size_t skipDigits(const std::string& text, size_t at)
{
    while (at < text.size() && isDigit(text[at]))
        ++at;
    return at;
}

} // namespace

std::string roundedDecimalText(double value, uint32_t decimals)
{
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";
    decimals = std::min(decimals, kMostDecimals);

    // |value| = M x 10^(E - 6), M the 7 significant digits as an integer.
    char scientific[32];
    std::snprintf(scientific, sizeof scientific, "%.*e", kSignificantDigits - 1, std::fabs(value));
    int64_t mantissa = scientific[0] - '0';
    for (int i = 0; i < kSignificantDigits - 1; ++i)
        mantissa = mantissa * 10 + (scientific[2 + i] - '0');
    const int exponent = std::atoi(scientific + kSignificantDigits + 2);

    // The digits of |value| x 10^decimals, rounded half away from zero.
    std::string digits;
    const int shift = exponent - (kSignificantDigits - 1) + static_cast<int>(decimals);
    if (mantissa == 0 || shift < -kSignificantDigits) {
        digits = "0";
    } else if (shift >= 0) {
        digits = std::to_string(mantissa) + std::string(static_cast<size_t>(shift), '0');
    } else {
        int64_t divisor = 1;
        for (int i = 0; i < -shift; ++i)
            divisor *= 10;
        int64_t kept = mantissa / divisor;
        if (2 * (mantissa % divisor) >= divisor)
            ++kept;
        digits = std::to_string(kept);
    }

    const bool negative = value < 0 && digits != "0";
    if (decimals > 0) {
        if (digits.size() < decimals + 1)
            digits.insert(0, decimals + 1 - digits.size(), '0');
        digits.insert(digits.size() - decimals, 1, '.');
    }
    return negative ? "-" + digits : digits;
}

bool readTypedDecimal(const std::string& text, const std::string& units, double& number)
{
    size_t at = skipSpaces(text, 0);
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    const size_t start = at;
    at = skipDigits(text, at);
    size_t digitCount = at - start;
    if (at < text.size() && text[at] == '.') {
        const size_t fraction = at + 1;
        at = skipDigits(text, fraction);
        digitCount += at - fraction;
    }
    if (digitCount == 0)
        return false;
    // An exponent counts only with digits: "2e" leaves the "e" to the units.
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        size_t exponentDigits = at + 1;
        if (exponentDigits < text.size() && (text[exponentDigits] == '+' || text[exponentDigits] == '-'))
            ++exponentDigits;
        const size_t end = skipDigits(text, exponentDigits);
        if (end > exponentDigits)
            at = end;
    }
    const size_t numberEnd = at;

    at = skipSpaces(text, at);
    if (!units.empty() && text.compare(at, units.size(), units) == 0)
        at = skipSpaces(text, at + units.size());
    if (at != text.size())
        return false;

    // Read in the C locale's form whatever locale the host runs in.
    double magnitude = 0.0;
    const auto [end, error] = std::from_chars(text.data() + start, text.data() + numberEnd, magnitude);
    if (end != text.data() + numberEnd)
        return false;
    if (error == std::errc::result_out_of_range) {
        // Too large is an infinity; too small to hold is zero.
        const std::string mantissaDigits = text.substr(start, numberEnd - start);
        const size_t e = mantissaDigits.find_first_of("eE");
        const bool tiny = e != std::string::npos && mantissaDigits[e + 1] == '-';
        magnitude = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    } else if (error != std::errc()) {
        return false;
    }
    number = negative ? -magnitude : magnitude;
    return true;
}
