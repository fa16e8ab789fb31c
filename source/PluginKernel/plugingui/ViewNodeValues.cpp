// ViewNodeValues; see ViewNodeValues.h.
#include "ViewNodeValues.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace VSTGUI::ViewNodeValues {

// Turns the short texts of view nodes and custom view names into numbers, points and rectangles.
// integerOf underlies pairOf, which in turn underlies rectOf, while the two name readers locate
// their markers first and convert the digits that follow. Malformed text raises no error but
// yields zeros or a false answer.
int32_t integerOf(const std::string& text)
{
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    return static_cast<int32_t>(std::clamp<long long>(value, std::numeric_limits<int32_t>::min(),
                                                      std::numeric_limits<int32_t>::max()));
}

double decimalOf(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

CPoint pairOf(const std::string& text)
{
    const size_t comma = text.find(',');
    if (comma == std::string::npos)
        return CPoint(0, 0);
    // The blank in "12, 34" does no harm, as the conversion skips leading white space.
    return CPoint(integerOf(text.substr(0, comma)), integerOf(text.substr(comma + 1)));
}

CRect rectOf(const std::string& origin, const std::string& size)
{
    const CPoint o = pairOf(origin);
    const CPoint s = pairOf(size);
    return CRect(o.x, o.y, o.x + s.x, o.y + s.y);
}

bool padTagsOf(const std::string& name, bool& xBeforeY, int32_t& tagX, int32_t& tagY)
{
    const size_t xPos = name.find("_X");
    const size_t yPos = name.find("_Y");
    if (xPos == std::string::npos || yPos == std::string::npos)
        return false;
    xBeforeY = xPos < yPos;
    // With "_Y" first the answer is still true but the tags are left untouched, so callers must
    // check xBeforeY. "TrackPad_X12_Y7" gives 12 and 7.
    if (xBeforeY) {
        tagX = integerOf(name.substr(xPos + 2, yPos - xPos - 2));
        tagY = integerOf(name.substr(yPos + 2));
    }
    return true;
}

AnalogFrames analogFramesOf(const std::string& name)
{
    // An absent marker counts as position -1, and a value is read from two characters after
    // its marker: so without the marker the digits are read from the name's second character.
    const auto position = [&name](const char* marker) {
        const size_t at = name.find(marker);
        return at == std::string::npos ? -1L : static_cast<long>(at);
    };
    const long hPos = position("_H");
    const long zPos = position("_Z");
    const auto from = [&name](long start) {
        return static_cast<size_t>(start) <= name.size() ? name.substr(static_cast<size_t>(start)) : std::string();
    };
    AnalogFrames frames;
    // For "AnalogMeterView_H128_Z3" the markers stand at 15 and 20, so the length is 3 and the
    // height 128. A negative length, as when "_Z" is absent, keeps the whole remainder, and the
    // conversion stops at the first character that fits no number.
    const long length = zPos - hPos - 2;
    const std::string afterH = from(hPos + 2);
    frames.frameHeight = decimalOf(length < 0 ? afterH : afterH.substr(0, static_cast<size_t>(length)));
    frames.restFrame = decimalOf(from(zPos + 2));
    return frames;
}

} // namespace VSTGUI::ViewNodeValues
