// CMenuItem: one entry of an option menu (title, flags, tag), and CCommandMenuItem, an entry that
// names a command (category and name) for an ICommandMenuItemTarget. Reference counted; a menu
// holds one reference to each of its entries. UI thread only.
#pragma once

#include "../base/CBaseObject.h"

#include <cstdint>
#include <string>

namespace VSTGUI {

class CMenuItem : public CBaseObject {
public:
    enum Flags : int32_t {
        kNoFlags = 0,
        kDisabled = 1 << 0,
        kTitle = 1 << 1,
        kChecked = 1 << 2,
        kSeparator = 1 << 3,
    };

    explicit CMenuItem(const std::string& title, int32_t flags = kNoFlags, int32_t tag = -1)
        : title(title), flags(flags), tag(tag)
    {
    }

    void setTitle(const std::string& newTitle) { title = newTitle; }
    const std::string& getTitle() const { return title; }
    int32_t getFlags() const { return flags; }
    void setTag(int32_t newTag) { tag = newTag; }
    int32_t getTag() const { return tag; }

    bool isEnabled() const { return !(flags & kDisabled); }
    bool isChecked() const { return (flags & kChecked) != 0; }
    bool isTitle() const { return (flags & kTitle) != 0; }
    bool isSeparator() const { return (flags & kSeparator) != 0; }
    // An entry the user can choose: enabled, and neither a title nor a separator.
    bool isSelectable() const { return isEnabled() && !isTitle() && !isSeparator(); }
    void setEnabled(bool state) { setFlag(kDisabled, !state); }
    void setChecked(bool state) { setFlag(kChecked, state); }
    void setIsTitle(bool state) { setFlag(kTitle, state); }
    void setIsSeparator(bool state) { setFlag(kSeparator, state); }

private:
    void setFlag(int32_t flag, bool state) { flags = state ? (flags | flag) : (flags & ~flag); }

    std::string title;
    int32_t flags;
    int32_t tag;
};

class CCommandMenuItem : public CMenuItem {
public:
    CCommandMenuItem(const std::string& title, const std::string& category, const std::string& name)
        : CMenuItem(title), commandCategory(category), commandName(name)
    {
    }
    const std::string& getCommandCategory() const { return commandCategory; }
    const std::string& getCommandName() const { return commandName; }

private:
    std::string commandCategory;
    std::string commandName;
};

} // namespace VSTGUI
