// The encoder as a product of the framework: its description for the host adapter, from the
// product's identity (PluginIdentity.h), and the module product of every program and module that
// links the encoder's core.
#include "PluginCore.h"
#include "ProductDescription.h"

namespace {

PluginBase* makeEncoderCore() { return new PluginCore(); }

constexpr ProductDescription kEncoderProduct = {
    kPluginName,
    kVendorName,
    kVendorURL,
    kVendorEmail,
    kVSTFUID,
    ProductDescription::kEffect,
    "Fx",
    "1.0.0.001",
    kVST3BundleID,
    "PluginGUI",
    formatMono,
    "Mono Input",
    formatAmbisonics3,
    "Amb Output",
    &makeEncoderCore,
};

}  // namespace

const ProductDescription& moduleProduct() { return kEncoderProduct; }
