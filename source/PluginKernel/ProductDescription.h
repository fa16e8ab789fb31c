// ProductDescription: what a plug-in product tells the host adapter about itself, so that the
// adapter, the module entry and the class factory serve any product built on the framework
// without knowing it: its names and vendor, its class identifier, the kind of plug-in and its
// sub-categories, its bundle identity, the name of its editor's UI description among the
// bundle's resources, the buses it offers before a host proposes any, and the function that makes
// its core. A product defines one constant description; a module carries one product and names
// it by defining moduleProduct(). Plain constant data, any thread.
#pragma once

#include <cstdint>

class PluginBase;

struct ProductDescription {
    // The kinds of plug-in (the factory's sub-categories and the adapter's bus handling follow).
    static constexpr uint32_t kEffect = 0;
    static constexpr uint32_t kSynthesizer = 1;

    const char* pluginName;
    const char* vendorName;
    const char* vendorURL;
    const char* vendorEmail;
    // The class identifier in registry form, "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}".
    const char* classID;
    uint32_t kind;
    // "Fx", "Instrument|Synth", ...
    const char* subCategories;
    const char* version;
    const char* bundleID;
    // The editor's UI description: Resources/<name>.uidesc in the bundle.
    const char* editorDescription;
    // The buses before any proposal: channel formats (ChannelFormats.h) and names. An instrument
    // has no main input.
    uint32_t defaultInputFormat;
    const char* defaultInputName;
    uint32_t defaultOutputFormat;
    const char* defaultOutputName;
    // A new core, owned by the caller.
    PluginBase* (*makeCore)();
};

// The product of the module (or program) this is linked into; each product's library defines it.
const ProductDescription& moduleProduct();
