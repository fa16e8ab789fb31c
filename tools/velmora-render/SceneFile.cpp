/*
 * Turns the JSON text of a scene into a list of source requests, or throws a RenderError with the
 * badScene code. readSceneFile loads the text and hands it to parseScene, which checks the outer
 * shape and passes the list's elements one by one to parseSceneSource. That function checks an
 * element's keys and reads its values through SourceReader. The first fault ends the work, so a
 * caller gets a complete list or none.
 */
#include "SceneFile.h"

#include "RenderError.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>

namespace VelmoraRender {

namespace {

using nlohmann::json;

// Reads typed values from one source's object and puts the place of the fault before its messages.
// It keeps only a reference to the object, which must outlive it.
class SourceReader {
public:
    SourceReader(const json& entry, std::string where) : entry_(entry), where_(std::move(where)) {}

    [[noreturn]] void fail(const std::string& what) const { throw RenderError(ExitCode::badScene, where_ + what); }

    bool has(const char* key) const { return entry_.contains(key); }

    // The key must be present, as at() otherwise throws the library's own exception instead of a
    // RenderError; callers ask has() first.
    double number(const char* key) const
    {
        const json& value = entry_.at(key);
        if (!value.is_number() || !std::isfinite(value.get<double>()))
            fail(std::string("\"") + key + "\" must be a number");
        return value.get<double>();
    }

    std::string text(const char* key) const
    {
        const json& value = entry_.at(key);
        if (!value.is_string() || value.get<std::string>().empty())
            fail(std::string("\"") + key + "\" must be a file name");
        return value.get<std::string>();
    }

private:
    const json& entry_;
    std::string where_;
};

// Joins a relative name to the folder: with folder "scenes", "a.wav" becomes "scenes/a.wav". An
// absolute name is returned unchanged, and an empty folder leaves the name as it is.
std::string resolved(const std::filesystem::path& folder, const std::string& file)
{
    const std::filesystem::path path(file);
    return path.is_absolute() ? file : (folder / path).string();
}

}  // namespace

SourceRequest parseSceneSource(const json& entry, const std::string& where, const std::filesystem::path& folder)
{
    if (!entry.is_object())
        throw RenderError(ExitCode::badScene, where + "must be an object");
    static const std::set<std::string> kKeys = {"file", "channel", "mix", "gain_db", "x", "y", "path", "orbit", "radius"};
    for (const auto& item : entry.items())
        if (kKeys.count(item.key()) == 0)
            throw RenderError(ExitCode::badScene, where + "unknown key \"" + item.key() + "\"");

    const SourceReader read(entry, where);
    SourceRequest source;
    if (!read.has("file"))
        read.fail("\"file\" is missing");
    source.file = resolved(folder, read.text("file"));

    // Presence counts here, not the value, so "channel" beside "mix": false is refused too.
    if (read.has("channel") && read.has("mix"))
        read.fail("\"channel\" and \"mix\" exclude each other");
    if (read.has("channel")) {
        const json& value = entry.at("channel");
        // The type is tested first, so 2.0 is refused as well as "2". The upper bound, 1048576,
        // keeps the value within int for the conversion below.
        if (!value.is_number_integer() || value.get<long long>() < 1 || value.get<long long>() > 1 << 20)
            read.fail("\"channel\" must be a whole number from 1");
        source.pick = {ChannelPick::Kind::channel, value.get<int>()};
    }
    if (read.has("mix")) {
        if (!entry.at("mix").is_boolean())
            read.fail("\"mix\" must be true or false");
        if (entry.at("mix").get<bool>())
            source.pick.kind = ChannelPick::Kind::mix;
    }
    if (read.has("gain_db"))
        source.gainDb = read.number("gain_db");

    PositionRequest& position = source.position;
    // x and y are two halves of one position and count once: x with y gives 1, while x with path
    // gives 2 and is refused.
    const int kinds = (read.has("x") || read.has("y")) + read.has("path") + read.has("orbit");
    if (kinds > 1)
        read.fail("give one position: \"x\"/\"y\", \"path\" or \"orbit\"");
    if (read.has("radius") && !read.has("orbit"))
        read.fail("\"radius\" needs \"orbit\"");
    if (read.has("x") || read.has("y")) {
        position.kind = PositionRequest::Kind::fixed;
        // A coordinate left out is 0, so "x": 2 alone means the point (2, 0).
        position.x = read.has("x") ? read.number("x") : 0.0;
        position.y = read.has("y") ? read.number("y") : 0.0;
    } else if (read.has("path")) {
        position.kind = PositionRequest::Kind::keyframes;
        position.keyframeFile = resolved(folder, read.text("path"));
    } else if (read.has("orbit")) {
        position.kind = PositionRequest::Kind::orbit;
        position.orbitSeconds = read.number("orbit");
        // Only 0 is refused; a negative number is kept with its sign.
        if (position.orbitSeconds == 0.0)
            read.fail("\"orbit\" must not be 0");
        if (read.has("radius"))
            position.orbitRadius = read.number("radius");
        if (position.orbitRadius < 0.0)
            read.fail("\"radius\" must not be negative");
    }
    return source;
}


std::vector<SourceRequest> parseScene(const std::string& text, const std::string& name,
                                      const std::filesystem::path& folder)
{
    // Where the parser is, for the numbers it cannot hold: the top-level key, the element of
    // "sources" and the key within it.
    std::string topKey;
    std::size_t source = 0;
    std::string sourceKey;
    // The parser calls this as it goes, with the depth of nesting: top-level keys come at depth 1,
    // elements of the list at depth 2 and the keys inside an element at depth 3. If the second
    // source holds "x": 1e400, parsing stops with topKey "sources", source 2 and sourceKey "x",
    // which the handler below puts into its message.
    const auto track = [&](int depth, json::parse_event_t event, json& parsed) {
        if (event == json::parse_event_t::key && depth == 1) {
            topKey = parsed.get<std::string>();
            // A repeated "sources" key starts a new list, so the count starts again.
            source = 0;
        } else if (event == json::parse_event_t::key && depth == 3) {
            sourceKey = parsed.get<std::string>();
        } else if (depth == 2 && topKey == "sources" &&
                   (event == json::parse_event_t::object_start || event == json::parse_event_t::array_start ||
                    event == json::parse_event_t::value)) {
            ++source;
            // Otherwise a number in an element that has no keys would be blamed on a key of the
            // element before.
            sourceKey.clear();
        }
        return true;
    };
    json scene;
    try {
        scene = json::parse(text, track);
    } catch (const json::parse_error& e) {
        // nlohmann's text starts with its own exception tag; the part after it says where.
        std::string what = e.what();
        const auto tagEnd = what.find("] ");
        throw RenderError(ExitCode::badScene,
                          name + ": not valid JSON: " + (tagEnd == std::string::npos ? what : what.substr(tagEnd + 2)));
    } catch (const json::out_of_range& e) {
        // A number beyond a double, such as 1e400; the library quotes it.
        const std::string what = e.what();
        const auto open = what.find('\''), close = what.rfind('\'');
        // Without a pair of quotes the two positions are equal, and the neutral wording is used.
        const std::string number = open < close ? what.substr(open + 1, close - open - 1) : "a number";
        std::string where = name + ": ";
        if (topKey == "sources" && source > 0)
            where += "source " + std::to_string(source) + ": " + (sourceKey.empty() ? "" : "\"" + sourceKey + "\": ");
        else if (!topKey.empty())
            where += "\"" + topKey + "\": ";
        throw RenderError(ExitCode::badScene, where + number + " is too large for a number");
    }
    if (!scene.is_object() || !scene.contains("sources"))
        throw RenderError(ExitCode::badScene, name + ": expected an object with a \"sources\" list");
    for (const auto& item : scene.items())
        if (item.key() != "sources")
            throw RenderError(ExitCode::badScene, name + ": unknown key \"" + item.key() + "\"");
    const json& list = scene.at("sources");
    if (!list.is_array() || list.empty())
        throw RenderError(ExitCode::badScene, name + ": \"sources\" must be a list of at least one source");

    std::vector<SourceRequest> sources;
    // Messages count sources from 1, as track does, so both kinds of error number them alike.
    for (std::size_t i = 0; i < list.size(); ++i)
        sources.push_back(parseSceneSource(list[i], name + ": source " + std::to_string(i + 1) + ": ", folder));
    return sources;
}

std::vector<SourceRequest> readSceneFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw RenderError(ExitCode::badScene, "cannot read scene file " + path + ": " + std::strerror(errno));
    std::ostringstream text;
    // An empty file gives empty text, which parseScene reports as invalid JSON.
    text << file.rdbuf();
    return parseScene(text.str(), path, std::filesystem::path(path).parent_path());
}

}  // namespace VelmoraRender
