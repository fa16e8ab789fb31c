// SceneFile: several sources for one render, from JSON:
//   {"sources": [{"file": "a.wav", "channel": 2, "gain_db": -6, "x": 2, "y": 1},
//                {"file": "b.flac", "path": "b.csv"},
//                {"file": "c.wav", "mix": true, "orbit": 8, "radius": 3}]}
// Each source has a file and optionally a channel (1-based) or "mix", a gain in dB and one
// position (x/y, a keyframe file, or an orbit); relative file names are taken from the scene's
// folder. A source's keys are read by JsonSettings and checked by RenderRules, the rules of the
// command line's options. Unknown keys are errors naming the key meant, so a misspelt key never
// passes silently. Renderer thread.
#pragma once

#include "RenderOptions.h"

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace VelmoraRender {

// Throws RenderError (badScene) naming the scene, the source's number and the key at fault.
std::vector<SourceRequest> parseScene(const std::string& text, const std::string& name,
                                      const std::filesystem::path& folder);

std::vector<SourceRequest> readSceneFile(const std::string& path);

// One source from its JSON object, as a scene lists it (a batch job holds the same keys);
// `where` starts every message ("scene.json: source 2: ").
SourceRequest parseSceneSource(const nlohmann::json& entry, const std::string& where,
                               const std::filesystem::path& folder);

}  // namespace VelmoraRender
