// UIAttributes; see UIAttributes.h.
#include "UIAttributes.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace VSTGUI {

namespace {
// Keeps attributes as text and converts on each read or write. The typed getters fetch the text
// through getAttributeValue, so lookup recording sees them all, and pass numbers to the static
// parsers, which use this helper to refuse anything but white space after a number. The numeric
// setters write text that those parsers read back.
bool onlySpacesFrom(const char* p)
{
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r')
        ++p;
    return *p == '\0';
}
} // namespace

const std::string* UIAttributes::getAttributeValue(const std::string& name) const
{
    // Recorded before the search, so that absent names are noted too.
    if (lookups)
        lookups->insert(name);
    const auto it = values.find(name);
    return it == values.end() ? nullptr : &it->second;
}

bool UIAttributes::parseInteger(const std::string& text, int32_t& value)
{
    const char* start = text.c_str();
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an old error would
    // otherwise reject a good number.
    errno = 0;
    const long long parsed = std::strtoll(start, &end, 10);
    // Rejects text without digits, "12px", and values such as 3000000000 that fit long long but
    // not int32_t.
    if (end == start || errno == ERANGE || !onlySpacesFrom(end) || parsed < std::numeric_limits<int32_t>::min() ||
        parsed > std::numeric_limits<int32_t>::max())
        return false;
    value = static_cast<int32_t>(parsed);
    return true;
}

bool UIAttributes::parseDouble(const std::string& text, double& value)
{
    const char* start = text.c_str();
    char* end = nullptr;
    const double parsed = std::strtod(start, &end);
    // An overflowing number becomes infinite in strtod, so the finite check catches it along with
    // "inf" and "nan".
    if (end == start || !onlySpacesFrom(end) || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

bool UIAttributes::parseDoubleList(const std::string& text, double* out, int count)
{
    size_t start = 0;
    for (int i = 0; i < count; ++i) {
        const size_t comma = text.find(',', start);
        const bool last = i == count - 1;
        // A comma must follow every part except the last: for two numbers, "1" fails at the first
        // part and "1,2,3" at the second.
        if (last != (comma == std::string::npos))
            return false;
        const std::string part = text.substr(start, last ? std::string::npos : comma - start);
        // Parts before a bad one have already been written to out, which is why the point and rect
        // getters parse into a local array.
        if (!parseDouble(part, out[i]))
            return false;
        start = comma + 1;
    }
    return true;
}

bool UIAttributes::getIntegerAttribute(const std::string& name, int32_t& value) const
{
    const std::string* text = getAttributeValue(name);
    return text && parseInteger(*text, value);
}

bool UIAttributes::getDoubleAttribute(const std::string& name, double& value) const
{
    const std::string* text = getAttributeValue(name);
    return text && parseDouble(*text, value);
}

bool UIAttributes::getBooleanAttribute(const std::string& name, bool& value) const
{
    const std::string* text = getAttributeValue(name);
    // Only these exact spellings count; "True", "1" or " true" leave value as it was.
    if (!text || (*text != "true" && *text != "false"))
        return false;
    value = *text == "true";
    return true;
}

bool UIAttributes::getPointAttribute(const std::string& name, CPoint& value) const
{
    const std::string* text = getAttributeValue(name);
    double xy[2];
    if (!text || !parseDoubleList(*text, xy, 2))
        return false;
    value = CPoint(xy[0], xy[1]);
    return true;
}

bool UIAttributes::getRectAttribute(const std::string& name, CRect& value) const
{
    const std::string* text = getAttributeValue(name);
    double r[4];
    if (!text || !parseDoubleList(*text, r, 4))
        return false;
    value = CRect(r[0], r[1], r[2], r[3]);
    return true;
}

void UIAttributes::setIntegerAttribute(const std::string& name, int32_t value) { values[name] = std::to_string(value); }

void UIAttributes::setDoubleAttribute(const std::string& name, double value)
{
    char text[64];
    // 17 significant digits bring back the same double when read: 0.1 is stored as
    // 0.10000000000000001.
    std::snprintf(text, sizeof text, "%.17g", value);
    values[name] = text;
}

void UIAttributes::setBooleanAttribute(const std::string& name, bool value) { values[name] = value ? "true" : "false"; }

void UIAttributes::setPointAttribute(const std::string& name, const CPoint& value)
{
    char text[96];
    // The space after the comma is harmless on reading, since strtod skips leading white space.
    std::snprintf(text, sizeof text, "%.17g, %.17g", value.x, value.y);
    values[name] = text;
}

} // namespace VSTGUI
