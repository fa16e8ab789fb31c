// The resource folder of the build under way; see ResourceFolder.h.
#include "ResourceFolder.h"

#include <climits>
#include <cstdlib>
#include <utility>

namespace VSTGUI {

namespace {
std::string& currentFolder()
{
    static std::string folder;
    return folder;
}

std::string realPathOf(const std::string& path)
{
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) ? std::string(resolved) : std::string();
}
} // namespace

ResourceFolderScope::ResourceFolderScope(const std::string& folder) : previous(std::move(currentFolder()))
{
    currentFolder() = folder;
}

ResourceFolderScope::~ResourceFolderScope() { currentFolder() = std::move(previous); }

const std::string& getResourceFolder() { return currentFolder(); }

std::string resolveResourcePath(const std::string& name)
{
    if (currentFolder().empty())
        return name;
    return resolveInFolder(currentFolder(), name);
}

std::string resolveInFolder(const std::string& folder, const std::string& name)
{
    if (name.empty() || name.front() == '/')
        return {};
    // By its name: no ".." may climb above the folder, even to come back into it.
    int depth = 0;
    for (size_t start = 0; start <= name.size();) {
        size_t end = name.find('/', start);
        if (end == std::string::npos)
            end = name.size();
        const std::string part = name.substr(start, end - start);
        if (part == "..") {
            if (--depth < 0)
                return {};
        } else if (!part.empty() && part != ".") {
            ++depth;
        }
        start = end + 1;
    }
    const std::string root = realPathOf(folder.empty() ? std::string(".") : folder);
    if (root.empty())
        return {};
    // The file as the file system finds it, links and ".." followed; it must still lie below
    // the folder itself.
    const std::string file = realPathOf(root + "/" + name);
    const std::string prefix = root == "/" ? root : root + "/";
    if (file.size() <= prefix.size() || file.compare(0, prefix.size(), prefix) != 0)
        return {};
    return file;
}

std::string folderOfPath(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return {};
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

} // namespace VSTGUI
