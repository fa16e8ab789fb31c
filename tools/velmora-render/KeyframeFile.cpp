/*
 * Reads the stream line by line, strips comments and blanks, and turns each remaining line into a
 * key after checking its form and its time against the key before. The first fault ends the
 * reading with an exception that names the file and, for a faulty line, its number, so callers get
 * a full, ordered, non-empty list or nothing.
 */
#include "KeyframeFile.h"

#include "RenderError.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>

namespace VelmoraRender {

namespace {

// The carriage return is included so that files with Windows line ends read the same.
std::string trimmed(const std::string& s)
{
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

// std::from_chars ignores the locale but takes neither leading blanks nor a plus sign, so both are
// removed first. The whole field must be used up, which refuses "1.5m", and the finite check
// refuses "inf" and "nan", which it would parse.
std::optional<double> parseNumber(const std::string& field)
{
    std::string s = trimmed(field);
    if (!s.empty() && s.front() == '+')
        s.erase(0, 1);
    double value = 0.0;
    const char* end = s.data() + s.size();
    const auto [ptr, ec] = std::from_chars(s.data(), end, value);
    if (s.empty() || ec != std::errc() || ptr != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Quoted for a message, shortened so that a binary file does not flood the terminal.
std::string quotedLine(const std::string& line)
{
    std::string shown;
    for (char c : line.substr(0, 40))
        shown += (c >= 32 && c < 127) ? c : '?';
    return "\"" + shown + (line.size() > 40 ? "...\"" : "\"");
}

}  // namespace

std::vector<Keyframe> parseKeyframes(std::istream& text, const std::string& name)
{
    std::vector<Keyframe> keys;
    std::string raw;
    bool firstContent = true;
    // The count goes up for skipped lines too, so messages give the line as an editor shows it.
    for (int lineNumber = 1; std::getline(text, raw); ++lineNumber) {
        // A byte-order mark, which editors on some systems put before UTF-8 text, is no content.
        if (lineNumber == 1 && raw.rfind("\xEF\xBB\xBF", 0) == 0)
            raw.erase(0, 3);
        const std::string line = trimmed(raw.substr(0, raw.find('#')));
        if (line.empty())
            continue;
        if (firstContent && line == "seconds,x,y") {
            firstContent = false;
            continue;
        }
        firstContent = false;

        const std::string where = name + ":" + std::to_string(lineNumber) + ": ";
        std::vector<std::string> fields;
        std::stringstream splitter(line);
        for (std::string field; std::getline(splitter, field, ',');)
            fields.push_back(field);
        std::optional<double> t, x, y;
        // std::getline yields no empty field after a final comma, so "1,2,3," also splits into
        // three; the check of the last character refuses it.
        if (fields.size() == 3 && line.back() != ',') {
            t = parseNumber(fields[0]);
            x = parseNumber(fields[1]);
            y = parseNumber(fields[2]);
        }
        if (!t || !x || !y)
            throw RenderError(ExitCode::badKeyframes, where + "expected seconds,x,y but found " + quotedLine(line));
        // Only an earlier time is refused; two keys at the same time are both kept, in file order.
        if (!keys.empty() && *t < keys.back().seconds) {
            std::ostringstream message;
            message << where << "time " << *t << " s comes before the previous key at " << keys.back().seconds
                    << " s (keys must be in time order)";
            throw RenderError(ExitCode::keyframesOutOfOrder, message.str());
        }
        keys.push_back({*t, {*x, *y}});
    }
    // The loop ends the same way at the end of the text and on a read failure. This comes before
    // the empty check so that a failed read is not reported as a file without keys.
    if (text.bad())
        throw RenderError(ExitCode::badKeyframes, "cannot read keyframe file " + name);
    if (keys.empty())
        throw RenderError(ExitCode::badKeyframes, name + ": no keyframes (expected lines of seconds,x,y)");
    return keys;
}

std::vector<Keyframe> readKeyframeFile(const std::string& path)
{
    std::ifstream file(path);
    if (!file)
        throw RenderError(ExitCode::badKeyframes, "cannot read keyframe file " + path + ": " + std::strerror(errno));
    return parseKeyframes(file, path);
}

}  // namespace VelmoraRender
