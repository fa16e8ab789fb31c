// KeyframeFile: reads a source path from CSV text, one key per line as `seconds,x,y` (seconds
// from the start of the render, metres). Blank lines, comments from '#' to the end of a line and
// a first line `seconds,x,y` are skipped; anything else that is not three finite numbers is an error naming
// the line, and so is a key earlier than the one before. Renderer thread, before rendering.
#pragma once

#include "PositionPath.h"

#include <istream>
#include <string>
#include <vector>

namespace VelmoraRender {

// `name` is the file name used in error messages. Throws RenderError (badKeyframes,
// keyframesOutOfOrder).
std::vector<Keyframe> parseKeyframes(std::istream& text, const std::string& name);

std::vector<Keyframe> readKeyframeFile(const std::string& path);

}  // namespace VelmoraRender
