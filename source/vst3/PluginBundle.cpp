/*
 * Finds the bundle folder by stripping the file name and two folder levels from a module's path,
 * and builds resource paths back down from it. ownBundle resolves the path of the running code and
 * hands it to bundleOfModule, which judges by the text of the path alone. An empty string from one
 * step makes the next one return empty too.
 */
#include "PluginBundle.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <climits>
#include <cstdlib>

namespace Steinberg {
namespace Vst {
namespace Korvo {

namespace PluginBundle {

namespace {

std::string folderOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return {};
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string nameOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool endsWith(const std::string& text, const std::string& suffix)
{
    return text.size() > suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

std::string bundleOfModule(const std::string& modulePath)
{
    const std::string architectureFolder = folderOf(modulePath);
    const std::string contents = folderOf(architectureFolder);
    // For /x/A.vst3/Contents/x86_64-linux/A.so the two folders are x86_64-linux and Contents,
    // which leaves /x/A.vst3. The bundle folder's own name is not checked.
    if (!endsWith(nameOf(architectureFolder), "-linux") || nameOf(contents) != "Contents")
        return {};
    const std::string bundle = folderOf(contents);
    if (bundle.empty() || bundle == "/")
        return {};
    return bundle;
}

std::string ownBundle()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&ownBundle), &info) == 0 || !info.dli_fname)
        return {};
    // The loader may report a relative or linked path, so it is resolved before bundleOfModule
    // compares folder names.
    char resolved[PATH_MAX];
    if (!realpath(info.dli_fname, resolved))
        return {};
    return bundleOfModule(resolved);
}

std::string parentFolder(const std::string& bundlePath) { return folderOf(bundlePath); }

std::string resourcePath(const std::string& bundlePath, const std::string& name, const std::string& type)
{
    if (bundlePath.empty())
        return {};
    const std::string path = bundlePath + "/Contents/Resources/" + name + "." + type;
    struct stat status {};
    // stat follows symbolic links, so a link to a regular file passes and a folder of that name
    // does not.
    if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return {};
    return path;
}

}  // namespace PluginBundle

}  // namespace Korvo
}  // namespace Vst
}  // namespace Steinberg
