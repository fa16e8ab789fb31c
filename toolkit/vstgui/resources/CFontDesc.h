// CFontDesc: a font by family name, size in points and style (bold, italic), realised by cairo
// through fontconfig when text is drawn. Reference counted; UI thread.
// kNormalFont is the toolkit's default (DejaVu Sans, 12), a static object nobody deletes.
#pragma once

#include "../base/CBaseObject.h"
#include "../base/Geometry.h"

#include <cstdint>
#include <string>

namespace VSTGUI {

enum CTxtFace : int32_t {
    kNormalFace = 0,
    kBoldFace = 1 << 1,
    kItalicFace = 1 << 2,
};

class CFontDesc : public CBaseObject {
public:
    CFontDesc(const std::string& name = "DejaVu Sans", CCoord size = 12, int32_t style = kNormalFace)
        : name(name), size(size), style(style)
    {
    }

    const std::string& getName() const { return name; }
    CCoord getSize() const { return size; }
    int32_t getStyle() const { return style; }
    void setName(const std::string& newName) { name = newName; }
    void setSize(CCoord newSize) { size = newSize; }
    void setStyle(int32_t newStyle) { style = newStyle; }

    bool operator==(const CFontDesc& other) const
    {
        return name == other.name && size == other.size && style == other.style;
    }

private:
    std::string name;
    CCoord size;
    int32_t style;
};

using CFontRef = CFontDesc*;

extern CFontDesc* const kNormalFont;

} // namespace VSTGUI
