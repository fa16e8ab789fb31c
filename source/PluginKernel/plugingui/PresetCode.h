// The preset code text: source lines that recreate a set of parameter values as a factory preset
// when pasted into a core's preset function (PresetInfo, initPresetParameters,
// setPresetParameter, addPreset). The preset is named after the file the text is saved in.
// Plain functions; any thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace PresetCode {

struct ParameterValue {
    uint32_t controlID;
    double actualValue;
    std::string name;
};

// The file name of a path (after its last '/' or '\') without its last extension: "my.preset"
// for ".../my.preset.txt", the whole name when it has no '.', "" for ".txt".
std::string presetNameOfPath(const std::string& path);

// The text for a preset of that name with these values, in their order (values in %g, six
// significant digits). Without values there is the header only.
std::string presetText(const std::string& presetName, const std::vector<ParameterValue>& values);

}  // namespace PresetCode
