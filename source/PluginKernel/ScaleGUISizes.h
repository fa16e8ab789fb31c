// The editor sizes that "Scale GUI" chooses from, in the order of the list parameter's entries:
// each entry's name and its size in percent of the editor's own. The core builds its "Scale GUI"
// parameter from this table and the editor's controller (PluginGUI) scales by it, so the two
// cannot fall out of step. Constants, any thread.
#pragma once

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

struct ScaleGUISize {
    const char* name;
    uint32_t percent;
};

constexpr ScaleGUISize kScaleGUISizes[] = {
    {"tiny", 65}, {"small", 75}, {"medium", 85}, {"normal", 100}, {"large", 125}, {"giant", 150},
};
constexpr uint32_t kScaleGUISizeCount = static_cast<uint32_t>(std::size(kScaleGUISizes));

// The entry of the editor at its own size, where the parameter starts.
constexpr uint32_t kScaleGUINormalIndex = 3;
static_assert(kScaleGUISizes[kScaleGUINormalIndex].percent == 100, "\"normal\" is the editor's own size");

// The parameter's name.
constexpr const char* kScaleGUIName = "Scale GUI";

// The entries' names, in order.
inline std::vector<std::string> scaleGUISizeNames()
{
    std::vector<std::string> names;
    for (const ScaleGUISize& size : kScaleGUISizes)
        names.emplace_back(size.name);
    return names;
}

// The entries' names as one comma-separated list ("tiny,small,...").
inline std::string scaleGUISizeList()
{
    std::string list;
    for (const ScaleGUISize& size : kScaleGUISizes)
        list += (list.empty() ? "" : ",") + std::string(size.name);
    return list;
}
