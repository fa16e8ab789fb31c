// The process-wide resource folder; see ResourceFolder.h.
#include "ResourceFolder.h"

namespace VSTGUI {

namespace {
std::string& folderSetting()
{
    static std::string folder;
    return folder;
}
} // namespace

void setResourceFolder(const std::string& folder) { folderSetting() = folder; }

const std::string& getResourceFolder() { return folderSetting(); }

std::string resolveResourcePath(const std::string& name)
{
    if (name.empty() || name.front() == '/' || folderSetting().empty())
        return name;
    return folderSetting() + "/" + name;
}

std::string folderOfPath(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return {};
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

} // namespace VSTGUI
