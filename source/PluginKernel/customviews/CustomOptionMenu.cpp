// CustomOptionMenu; see CustomOptionMenu.h.
#include "CustomOptionMenu.h"

#include "DynamicViewMessage.h"

#include <cmath>

namespace VSTGUI {

// Keeps a menu's selection off its separators. A rebuild message replaces the entries and records
// the index of the last real one; a later choice of a separator falls back to that index before
// the listener hears of it.
CustomOptionMenu::CustomOptionMenu(const CRect& size, IControlListener* listener, int32_t tag, CBitmap* background,
                                   CBitmap* bgWhenClick, int32_t style)
    : COptionMenu(size, listener, tag, background, bgWhenClick, style)
{
}

void CustomOptionMenu::valueChanged()
{
    // The range is checked before the cast, since converting NaN or an out-of-range float to an
    // integer is undefined.
    const float v = getValue();
    CMenuItem* entry = std::isfinite(v) && v >= 0 && v < static_cast<float>(getNbEntries())
                           ? getEntry(static_cast<int32_t>(v))
                           : nullptr;
    if (!entry)
        return;
    // Corrected before the base call, so the listener never receives a separator's index.
    if (entry->getTitle() == kMenuSeparatorText) {
        setValue(static_cast<float>(lastValidIndex));
        setDirty();
    }
    COptionMenu::valueChanged();
}

void CustomOptionMenu::sendMessage(void* data)
{
    const auto* message = static_cast<const DynamicViewMessage*>(data);
    if (!message || message->messageCode != DynamicViewMessage::kReplaceMenuItems)
        return;
    removeAllEntry();
    // The count rules, not the list: items A, "-----", B with a count of 5 give separators at 1, 3
    // and 4 and a last valid index of 2.
    for (uint32_t i = 0; i < message->menuItemCount; ++i) {
        const auto index = static_cast<int32_t>(i);
        if (i < message->menuItems.size()) {
            addEntry(message->menuItems[i], index);
            if (message->menuItems[i] != kMenuSeparatorText)
                lastValidIndex = index;
        } else {
            addEntry(kMenuSeparatorText, index);
        }
    }
    if (lastValidIndex < 0)
        lastValidIndex = 0;
}

} // namespace VSTGUI
