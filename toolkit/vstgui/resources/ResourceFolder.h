// The folder in which the toolkit looks up resources named by a relative file name (bitmaps made
// from a CResourceDescription). It plays the part of the bundle's resources: UIDescription::parse
// sets it to the folder of the UI description file. One process-wide setting; UI thread only.
#pragma once

#include <string>

namespace VSTGUI {

void setResourceFolder(const std::string& folder);
const std::string& getResourceFolder();

// An absolute name stands as it is; a relative one is taken inside the resource folder (or the
// working directory when no folder is set).
std::string resolveResourcePath(const std::string& name);

// The folder part of a file path ("" for a bare file name).
std::string folderOfPath(const std::string& path);

// The file that `relative` names inside `folder` ("" for the working directory), or "" when the
// name does not stay inside it: an absolute name, a ".." that climbs above the folder, or a
// symbolic link on the way that leads out of it. A file that does not exist gives "" as well.
std::string fileInsideFolder(const std::string& folder, const std::string& relative);

} // namespace VSTGUI
