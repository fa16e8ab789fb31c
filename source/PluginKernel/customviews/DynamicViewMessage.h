// DynamicViewMessage: the record the plug-in side passes by pointer to the sendMessage of the
// views whose content it replaces at run time (CustomOptionMenu, CustomTextLabel). The sender
// owns it; the views only read it during the call. Plain record.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct DynamicViewMessage {
    enum Code : uint32_t {
        kReplaceMenuItems = 0, // menuItems, menuItemCount
        kReplaceLabelText = 1, // labelText
    };

    uint32_t messageCode = 0; // other codes are ignored
    std::string labelText;
    std::vector<std::string> menuItems;
    uint32_t menuItemCount = 0; // entries to build; those beyond menuItems are separators
};

// The text of a menu entry that cannot be chosen.
inline constexpr const char* kMenuSeparatorText = "-----";
