// Velmora Monitor's identity: names, class identifier, bundle and the default HRTF set's place in
// the bundle, in one place for the core, its product description and the tests. Constants; any
// thread.
#pragma once

namespace MonitorIdentity {

constexpr const char* kPluginName = "Velmora Monitor";
constexpr const char* kVendorName = "Quillon";
constexpr const char* kClassID = "{8c41e6b2-1f7d-4a93-b5e0-3d9a72c4f618}";
constexpr const char* kBundleName = "Velmora Monitor.vst3";
constexpr const char* kVST3BundleID = "developer.vst3.velmora-monitor.bundleID";
// The MIT KEMAR set (Debian's libmysofa default), copied into the bundle's resources by the build.
constexpr const char* kDefaultSetResource = "default.sofa";
// Where Debian's libmysofa puts the same set: used when the plug-in runs outside its bundle.
constexpr const char* kSystemDefaultSet = "/usr/share/libmysofa/default.sofa";

}  // namespace MonitorIdentity
