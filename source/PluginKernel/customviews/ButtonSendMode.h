// ButtonSendMode: when the framework's momentary buttons (CKickButtonEx, TextButtonEx) tell their
// listener of a click, and the view-name suffix that selects it. Values only.
#pragma once

#include <cstdint>
#include <string>

namespace VSTGUI {

enum ButtonSendMode : int32_t {
    kSendOnPressAndRelease = 0, // "DU": press (value 1) and release (the minimum)
    kSendOnRelease = 1,         // "U" or no suffix: release only
    kSendOnPress = 2,           // "D": press only
};

inline bool sendsOnPress(int32_t mode) { return mode == kSendOnPressAndRelease || mode == kSendOnPress; }
inline bool sendsOnRelease(int32_t mode) { return mode == kSendOnPressAndRelease || mode == kSendOnRelease; }

// The mode of a view name's suffix after base: "DU", "D", "U" or none (the name is base itself).
inline ButtonSendMode sendModeOfSuffix(const std::string& suffix)
{
    if (suffix == "DU")
        return kSendOnPressAndRelease;
    if (suffix == "D")
        return kSendOnPress;
    return kSendOnRelease;
}

} // namespace VSTGUI
