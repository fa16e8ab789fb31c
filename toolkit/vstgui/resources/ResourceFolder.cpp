// The process-wide resource folder; see ResourceFolder.h.
#include "ResourceFolder.h"

#include <climits>
#include <cstdlib>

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

std::string fileInsideFolder(const std::string& folder, const std::string& relative)
{
    if (relative.empty() || relative.front() == '/')
        return {};
    // By its name: no ".." may climb above the folder.
    int depth = 0;
    for (size_t start = 0; start <= relative.size();) {
        size_t end = relative.find('/', start);
        if (end == std::string::npos)
            end = relative.size();
        const std::string part = relative.substr(start, end - start);
        if (part == "..") {
            if (--depth < 0)
                return {};
        } else if (!part.empty() && part != ".") {
            ++depth;
        }
        start = end + 1;
    }
    // By where it really lies: a link inside the folder may point anywhere.
    const std::string base = folder.empty() ? std::string(".") : folder;
    char realBase[PATH_MAX], realFile[PATH_MAX];
    if (!realpath(base.c_str(), realBase) || !realpath((base + "/" + relative).c_str(), realFile))
        return {};
    std::string inside(realBase);
    if (inside.back() != '/')
        inside += '/';
    const std::string file(realFile);
    if (file.compare(0, inside.size(), inside) != 0)
        return {};
    return file;
}

} // namespace VSTGUI
