/*
 * Turns scene JSON into a list of source requests. readSceneFile loads the whole file and passes
 * its text to parseScene together with the file's parent folder. parseScene checks the document
 * from the outside in (syntax, top-level keys, then the list) and gives each element to
 * parseSceneSource, which hands it to the reading and resolving steps. The first fault throws, so
 * no partial list is returned.
 */
#include "SceneFile.h"

#include "JsonSettings.h"
#include "RenderError.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace VelmoraRender {

using nlohmann::json;

SourceRequest parseSceneSource(const json& entry, const std::string& where, const std::filesystem::path& folder)
{
    const RuleContext context{Syntax::file, ExitCode::badScene, where};
    return resolveSource(readGivenSource(entry, context), context, folder);
}

std::vector<SourceRequest> parseScene(const std::string& text, const std::string& name,
                                      const std::filesystem::path& folder)
{
    // Where the parser is, for the numbers it cannot hold: the top-level key, the element of
    // "sources" and the key within it.
    std::string topKey;
    std::size_t source = 0;
    std::string sourceKey;
    // The parser calls this with the nesting depth: 1 for a top-level key, 2 for an element of the
    // list, 3 for a key inside that element. Counting at the start of an element makes source
    // 1-based while its keys are read. Returning true keeps the value in the result.
    const auto track = [&](int depth, json::parse_event_t event, json& parsed) {
        if (event == json::parse_event_t::key && depth == 1) {
            topKey = parsed.get<std::string>();
            source = 0;
        } else if (event == json::parse_event_t::key && depth == 3) {
            sourceKey = parsed.get<std::string>();
        } else if (depth == 2 && topKey == "sources" &&
                   (event == json::parse_event_t::object_start || event == json::parse_event_t::array_start ||
                    event == json::parse_event_t::value)) {
            ++source;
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
        // With no tag found, the whole text is kept.
        const auto tagEnd = what.find("] ");
        throw RenderError(ExitCode::badScene,
                          name + ": not valid JSON: " + (tagEnd == std::string::npos ? what : what.substr(tagEnd + 2)));
    } catch (const json::out_of_range& e) {
        // A number beyond a double, such as 1e400; the library quotes it.
        const std::string what = e.what();
        // Without two quotes open is not below close (both are npos when there is none), and the
        // message falls back to "a number".
        const auto open = what.find('\''), close = what.rfind('\'');
        const std::string number = open < close ? what.substr(open + 1, close - open - 1) : "a number";
        std::string where = name + ": ";
        if (topKey == "sources" && source > 0)
            where += "source " + std::to_string(source) + ": " + (sourceKey.empty() ? "" : "\"" + sourceKey + "\": ");
        else if (!topKey.empty())
            where += "\"" + topKey + "\": ";
        throw RenderError(ExitCode::badScene, where + number + " is too large for a number");
    }
    if (!scene.is_object())
        throw RenderError(ExitCode::badScene, name + ": expected an object with a \"sources\" list");
    // Runs before the test for a missing list, so {"source": []} is reported as an unknown key,
    // not as a missing "sources".
    for (const auto& item : scene.items())
        if (item.key() != "sources") {
            const std::string meant = nearestSpelling(item.key(), {"sources"});
            throw RenderError(ExitCode::badScene, name + ": unknown key \"" + item.key() + "\"" +
                                                      (meant.empty() ? "" : " (did you mean \"" + meant + "\"?)"));
        }
    if (!scene.contains("sources"))
        throw RenderError(ExitCode::badScene, name + ": expected an object with a \"sources\" list");
    const json& list = scene.at("sources");
    if (!list.is_array() || list.empty())
        throw RenderError(ExitCode::badScene, name + ": \"sources\" must be a list of at least one source");

    std::vector<SourceRequest> sources;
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
    // An empty file leaves the text empty, which parseScene then reports as not valid JSON.
    text << file.rdbuf();
    // "mix/scene.json" gives the folder "mix", a bare "scene.json" an empty one.
    return parseScene(text.str(), path, std::filesystem::path(path).parent_path());
}

}  // namespace VelmoraRender
