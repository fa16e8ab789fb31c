// Velmora Monitor as a product of the framework: its description for the host adapter and the
// module product of the monitor's bundle.
#include "MonitorCore.h"
#include "MonitorIdentity.h"
#include "ProductDescription.h"

namespace {

PluginBase* makeMonitorCore() { return new MonitorCore(); }

constexpr ProductDescription kMonitorProduct = {
    MonitorIdentity::kPluginName,
    MonitorIdentity::kVendorName,
    VELMORA_VENDOR_URL_TEXT,
    VELMORA_VENDOR_EMAIL_TEXT,
    MonitorIdentity::kClassID,
    ProductDescription::kEffect,
    "Fx",
    "1.0.0.001",
    MonitorIdentity::kVST3BundleID,
    "MonitorGUI",
    formatAmbisonics3,
    "Ambisonic Input",
    formatStereo,
    "Headphones",
    &makeMonitorCore,
};

}  // namespace

const ProductDescription& moduleProduct() { return kMonitorProduct; }
