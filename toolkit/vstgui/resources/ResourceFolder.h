// Where resources named by a relative file name are found: the folder of the UI description whose
// views are being built. It plays the part of the bundle's resources, and it belongs to each
// description: UIDescription makes its own folder the resource folder for the length of a build
// (ResourceFolderScope) and puts the one before back after, so that two descriptions from two
// folders each find their own bitmaps and none outlives its build. Outside any build there is no
// resource folder and a name stands as it is (a program's own path).
// Names looked up in a folder stay inside it: an absolute name, ".." above the folder (even one
// that comes back into it) or a symbolic link that leads out of it finds nothing, whatever the
// description says.
// UI thread only.
#pragma once

#include <string>

namespace VSTGUI {

// Makes folder the resource folder until the scope ends.
class ResourceFolderScope {
public:
    explicit ResourceFolderScope(const std::string& folder);
    ~ResourceFolderScope();
    ResourceFolderScope(const ResourceFolderScope&) = delete;
    ResourceFolderScope& operator=(const ResourceFolderScope&) = delete;

private:
    std::string previous;
};

// The resource folder of the build under way, or "".
const std::string& getResourceFolder();

// A resource name as a path: inside the resource folder (see resolveInFolder) while there is one,
// else the name as it is.
std::string resolveResourcePath(const std::string& name);

// The real path (symbolic links resolved) of the existing file `name` inside `folder`, or "" when
// the name is empty or absolute, climbs above the folder with "..", leads out of it through a
// link, or names no file there.
std::string resolveInFolder(const std::string& folder, const std::string& name);

// The folder part of a file path ("" for a bare file name).
std::string folderOfPath(const std::string& path);

} // namespace VSTGUI
