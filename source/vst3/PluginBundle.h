// Where the plug-in's bundle lies on disk. A Linux VST3 bundle is a folder
// Name.vst3/Contents/<arch>-linux/Name.so with its resources in Name.vst3/Contents/Resources/;
// the module finds its own folder from the address of its own code, since Linux has no bundle
// registry to ask by identifier. Paths are absolute with symbolic links resolved; an empty
// path means "not found" (for example when the code does not run from a bundle). Any thread.
#pragma once

#include <string>

namespace Steinberg {
namespace Vst {
namespace Korvo {

namespace PluginBundle {

// The bundle folder that contains the given shared object, or empty when its path does not
// have the bundle layout.
std::string bundleOfModule(const std::string& modulePath);

// The bundle folder of the code this function is linked into, or empty.
std::string ownBundle();

// The folder that contains the bundle (what the core receives as its bundle folder path).
std::string parentFolder(const std::string& bundlePath);

// The path of resource `name`.`type` in the bundle's resources, or empty when there is no
// such file.
std::string resourcePath(const std::string& bundlePath, const std::string& name, const std::string& type);

}  // namespace PluginBundle

}  // namespace Korvo
}  // namespace Vst
}  // namespace Steinberg
