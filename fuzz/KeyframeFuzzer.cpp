// Fuzzes the renderer's keyframe reader: the input is a keyframe file. A file is read into keys
// or refused with the renderer's own error; the path through accepted keys is then asked where
// the source is before, at, between and after them. Nothing may crash or throw anything else.
#include "KeyframeFile.h"
#include "PositionPath.h"
#include "RenderError.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

using namespace VelmoraRender;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::istringstream text(std::string(reinterpret_cast<const char*>(data), size));
    std::vector<Keyframe> keys;
    try {
        keys = parseKeyframes(text, "fuzz.csv");
    } catch (const RenderError&) {
        return 0;
    }
    if (keys.empty())
        __builtin_trap();  // an accepted file has at least one key
    const double first = keys.front().seconds, last = keys.back().seconds;
    const PositionPath path = PositionPath::keyframes(keys);
    for (double t : {first - 1.0, first, (first + last) / 2, last, last + 1.0, keys[keys.size() / 2].seconds})
        path.at(t);
    return 0;
}
