// PluginModule: a VST3 module loaded the way a Linux host loads one: dlopen of the .so inside
// the bundle, ModuleEntry with the library handle, GetPluginFactory; and on destruction the
// reverse (factory released, ModuleExit, dlclose). Owns the library handle and one factory
// reference. One thread at a time, normally the test's main thread.
#pragma once

#include "pluginterfaces/base/ipluginbase.h"

#include <memory>
#include <string>

namespace VST3Host {

class PluginModule {
public:
    using EntryFunction = bool (*)(void*);
    using ExitFunction = bool (*)();
    using FactoryFunction = Steinberg::IPluginFactory* (*)();

    // Loads a bundle (Name.vst3, whose Contents/<arch>-linux/Name.so is opened) or a .so path.
    // Null with a reason in `error` when any step fails; nothing stays loaded then.
    static std::unique_ptr<PluginModule> load(const std::string& bundleOrModulePath, std::string& error);

    // The .so inside a bundle folder, for this machine's architecture.
    static std::string modulePathOfBundle(const std::string& bundlePath);
    // Whether the process has the .so at this path loaded (no new reference is taken).
    static bool isLoaded(const std::string& modulePath);

    ~PluginModule();
    PluginModule(const PluginModule&) = delete;
    PluginModule& operator=(const PluginModule&) = delete;

    Steinberg::IPluginFactory* factory() const { return pluginFactory; }
    // Drops the loader's factory reference early (factory() is null afterwards).
    void releaseFactory();
    const std::string& path() const { return modulePath; }
    void* handle() const { return libraryHandle; }
    // A symbol of the module's dynamic symbol table, or null.
    void* symbol(const char* name) const;

    // The entry points themselves, for tests of the module's own counting.
    EntryFunction entryFunction() const { return moduleEntry; }
    ExitFunction exitFunction() const { return moduleExit; }
    FactoryFunction factoryFunction() const { return getPluginFactory; }

private:
    PluginModule() = default;

    std::string modulePath;
    void* libraryHandle = nullptr;
    EntryFunction moduleEntry = nullptr;
    ExitFunction moduleExit = nullptr;
    FactoryFunction getPluginFactory = nullptr;
    Steinberg::IPluginFactory* pluginFactory = nullptr;
    bool entered = false;
};

}  // namespace VST3Host
