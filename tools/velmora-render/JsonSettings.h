// JsonSettings: the settings of one JSON object of a scene (a source) or a batch file (a job),
// read into GivenSource or GivenRender for RenderRules to check and resolve. This reads only the
// syntax: a key no such object takes fails (naming the key meant, when one is near), and so does
// a value of the wrong type. Renderer's main thread.
#pragma once

#include "RenderRules.h"

#include <nlohmann/json_fwd.hpp>

namespace VelmoraRender {

// A scene's source: the keys of sourceSettings().
GivenSource readGivenSource(const nlohmann::json& entry, const RuleContext& context);

// A batch job: a source's keys, the render's ("scene", "output", "order", ...) and "name".
GivenRender readGivenRender(const nlohmann::json& entry, const RuleContext& context);

}  // namespace VelmoraRender
