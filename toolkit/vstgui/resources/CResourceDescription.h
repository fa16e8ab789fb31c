// CResourceDescription: names a resource of the bundle, by file name or by integer ID.
// This platform keeps resources as files (see ResourceFolder); integer IDs name nothing.
// Plain value; UI thread.
#pragma once

#include <cstdint>
#include <string>

namespace VSTGUI {

class CResourceDescription {
public:
    enum Type : uint32_t { kIntegerType = 0, kStringType = 1, kUnknownType = 2 };

    CResourceDescription() = default;
    CResourceDescription(const char* name) : type(name ? kStringType : kUnknownType), name(name ? name : "") {}
    CResourceDescription(const std::string& name) : type(kStringType), name(name) {}
    explicit CResourceDescription(int32_t id) : type(kIntegerType), id(id) {}

    Type getType() const { return type; }
    const std::string& getName() const { return name; }
    int32_t getId() const { return id; }

private:
    Type type{kUnknownType};
    std::string name;
    int32_t id{0};
};

} // namespace VSTGUI
