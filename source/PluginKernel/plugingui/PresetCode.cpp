// The preset code text; see PresetCode.h.
#include "PresetCode.h"

#include <cstdio>

namespace PresetCode {

std::string presetNameOfPath(const std::string& path)
{
    const size_t separator = path.find_last_of("/\\");
    const std::string fileName = separator == std::string::npos ? path : path.substr(separator + 1);
    // Searched after the directories are cut off, so a dot in a folder name does not count:
    // "/a.b/lead" gives "lead".
    const size_t dot = fileName.find_last_of('.');
    return dot == std::string::npos ? fileName : fileName.substr(0, dot);
}

std::string presetText(const std::string& n, const std::vector<ParameterValue>& values)
{
    std::string text;
    text += "\tint index = 0;\t/*** declare this once at the top of the presets function, comment out otherwise */\n";
    text += "\t// --- Plugin Preset: " + n + "\n";
    text += "\tPresetInfo* " + n + " = new PresetInfo(index++, \"" + n + "\");\n";
    text += "\tinitPresetParameters(" + n + "->presetParameters);\n";
    for (const ParameterValue& value : values) {
        // Room to spare: at most 10 digits for the ID, 2 characters for the separator and 13 for a
        // %g value such as -1.23457e-308. ID 7 at 0.5 gives "7, 0.5".
        char numbers[64];
        std::snprintf(numbers, sizeof numbers, "%u, %g", value.controlID, value.actualValue);
        text += "\tsetPresetParameter(" + n + "->presetParameters, " + numbers + ");\t// --- " + value.name + "\n";
    }
    // An empty list stops after initPresetParameters, so the text then adds no preset.
    if (!values.empty())
        text += "\taddPreset(" + n + ");\n\n";
    return text;
}

}  // namespace PresetCode
