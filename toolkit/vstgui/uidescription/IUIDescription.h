// IUIDescription: what a controller (or a view factory) may ask the UI description while views
// are built: tag numbers and listeners for control-tag names, and the named colours, fonts,
// gradients and bitmaps. The description owns every resource it answers. UI thread only.
#pragma once

#include "../base/CColor.h"

#include <cstdint>
#include <string>

namespace VSTGUI {

class CBitmap;
class CFontDesc;
class CGradient;
class IControlListener;
class IController;
class UIAttributes;

class IUIDescription {
public:
    virtual ~IUIDescription() = default;

    static constexpr const char* kCustomViewName = "custom-view-name";

    // The tag number of a control-tag name (as the current controller answers it), or -1.
    virtual int32_t getTagForName(const char* name) const = 0;
    // The listener the current controller gives controls of that tag name; null without one.
    virtual IControlListener* getControlListener(const char* name) const = 0;
    // The controller that builds the views at the moment, or null.
    virtual IController* getController() const = 0;
    // A colour by entry name or "#rrggbb" / "#rrggbbaa"; false when it is neither.
    virtual bool getColor(const std::string& name, CColor& color) const = 0;
    virtual CFontDesc* getFont(const std::string& name) const = 0;
    virtual CGradient* getGradient(const std::string& name) const = 0;
    virtual CBitmap* getBitmap(const std::string& name) const = 0;
    virtual const UIAttributes* getCustomAttributes(const std::string& name) const = 0;
};

} // namespace VSTGUI
