// PluginGUI: the preset code writer; see PluginGUI.h and PresetCode.h.
#include "PluginGUI.h"

#include "PresetCode.h"
#include "vstgui/platform/CFileStream.h"

namespace VSTGUI {

void PluginGUI::setSaveFileDialog(std::unique_ptr<ISaveFileDialog> dialog)
{
    if (saveDialog)
        saveDialog->cancel();
    saveDialog = dialog ? std::move(dialog) : std::make_unique<SystemSaveFileDialog>();
}

void PluginGUI::writeToPresetFile()
{
    if (!connector || !guiFrame)
        return;
    // The answer comes later, through the run loop; close() ends a question still open.
    saveDialog->ask(guiFrame, "Save Preset File", "Preset_X.txt", [this](const std::string& path) { writePresetFile(path); });
}

void PluginGUI::writePresetFile(const std::string& path)
{
    if (!connector || parameterCopies.empty())
        return;
    std::vector<PresetCode::ParameterValue> values;
    // Every copy but the last, the "Preset" switch.
    for (size_t i = 0; i + 1 < parameterCopies.size(); ++i) {
        const PluginParameter* parameter = parameterCopies[i].get();
        if (parameter)
            values.push_back({static_cast<uint32_t>(parameter->controlID),
                              connector->getParameterActual(parameter->controlID), parameter->controlName});
    }
    CFileStream stream;
    if (!stream.open(path, CFileStream::kWriteMode | CFileStream::kTruncateMode))
        return;
    stream << PresetCode::presetText(PresetCode::presetNameOfPath(path), values);
    stream.close();
}

} // namespace VSTGUI
