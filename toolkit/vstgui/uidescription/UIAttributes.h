// UIAttributes: the named string attributes of one node of a UI description, with typed readers
// (integer, double, boolean, point "x, y", rect "l, t, r, b"). A reader answers false, and leaves
// its output alone, when the attribute is absent or its text is not a whole number of the kind.
// Owned by the UI description (or by whoever made it); UI thread.
#pragma once

#include "../base/Geometry.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>

namespace VSTGUI {

class UIAttributes {
public:
    using Map = std::map<std::string, std::string>;

    UIAttributes() = default;
    explicit UIAttributes(Map values) : values(std::move(values)) {}

    bool hasAttribute(const std::string& name) const { return values.count(name) != 0; }
    // The value's text, or null when absent.
    const std::string* getAttributeValue(const std::string& name) const;
    void setAttribute(const std::string& name, const std::string& value) { values[name] = value; }
    void removeAttribute(const std::string& name) { values.erase(name); }

    bool getIntegerAttribute(const std::string& name, int32_t& value) const;
    bool getDoubleAttribute(const std::string& name, double& value) const;
    bool getBooleanAttribute(const std::string& name, bool& value) const;
    bool getPointAttribute(const std::string& name, CPoint& value) const;
    bool getRectAttribute(const std::string& name, CRect& value) const;

    void setIntegerAttribute(const std::string& name, int32_t value);
    void setDoubleAttribute(const std::string& name, double value);
    void setBooleanAttribute(const std::string& name, bool value);
    void setPointAttribute(const std::string& name, const CPoint& value);

    Map::const_iterator begin() const { return values.begin(); }
    Map::const_iterator end() const { return values.end(); }
    size_t size() const { return values.size(); }

    // While set (not null), every name looked up through this object is added to names, present
    // or not: how the view factory learns which attributes a class reads. The caller owns names.
    void recordLookups(std::set<std::string>* names) const { lookups = names; }

    // The largest coordinate or length a description may give a view, its frames, offsets, lines
    // and fonts (the largest side of an X11 window). Readers of views bound what they read to it,
    // or to less where the view can use less, so that no value of a file can keep drawing busy.
    static constexpr double kMaxCoordinate = 32767;

    // Number parsing shared with the description: the whole text (spaces around allowed) must be
    // the number, and a double must be finite.
    static bool parseInteger(const std::string& text, int32_t& value);
    static bool parseDouble(const std::string& text, double& value);
    // Comma-separated doubles; exactly count of them.
    static bool parseDoubleList(const std::string& text, double* out, int count);

private:
    Map values;
    mutable std::set<std::string>* lookups = nullptr;
};

} // namespace VSTGUI
