/*
 * Loads a module in steps and records each one in the object, so that the destructor can undo just
 * the steps that were reached. load relies on this: each early return destroys the half-built
 * module, which releases, exits and closes as far as needed. The factory's code lives in the
 * library, so references to it must be gone before the module is destroyed.
 */
#include "PluginModule.h"

#include <dlfcn.h>
#include <sys/utsname.h>

namespace VST3Host {

namespace {

bool endsWith(const std::string& text, const std::string& suffix)
{
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string architectureFolder()
{
    utsname machine{};
    if (uname(&machine) != 0)
        return "x86_64-linux";
    return std::string(machine.machine) + "-linux";
}

}  // namespace

std::string PluginModule::modulePathOfBundle(const std::string& bundlePath)
{
    // Trailing slashes would leave the name empty. On x86_64, "/a/Gain.vst3/" becomes
    // "/a/Gain.vst3/Contents/x86_64-linux/Gain.so".
    std::string bundle = bundlePath;
    while (bundle.size() > 1 && bundle.back() == '/')
        bundle.pop_back();
    const size_t slash = bundle.find_last_of('/');
    std::string name = slash == std::string::npos ? bundle : bundle.substr(slash + 1);
    if (endsWith(name, ".vst3"))
        name.resize(name.size() - 5);
    return bundle + "/Contents/" + architectureFolder() + "/" + name + ".so";
}

bool PluginModule::isLoaded(const std::string& modulePath)
{
    // RTLD_NOLOAD finds the library only if it is already resident, but success still adds a
    // reference, which the dlclose below gives back.
    void* handle = dlopen(modulePath.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
    if (!handle)
        return false;
    dlclose(handle);
    return true;
}

std::unique_ptr<PluginModule> PluginModule::load(const std::string& bundleOrModulePath, std::string& error)
{
    std::unique_ptr<PluginModule> module(new PluginModule());
    module->modulePath =
        endsWith(bundleOrModulePath, ".so") ? bundleOrModulePath : modulePathOfBundle(bundleOrModulePath);

    // RTLD_NOW makes unresolved functions fail here instead of at their first call.
    module->libraryHandle = dlopen(module->modulePath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module->libraryHandle) {
        // dlerror clears its message when read, so it is called once and kept.
        const char* reason = dlerror();
        error = "dlopen failed: " + std::string(reason ? reason : module->modulePath);
        return nullptr;
    }
    module->moduleEntry = reinterpret_cast<EntryFunction>(dlsym(module->libraryHandle, "ModuleEntry"));
    module->moduleExit = reinterpret_cast<ExitFunction>(dlsym(module->libraryHandle, "ModuleExit"));
    module->getPluginFactory = reinterpret_cast<FactoryFunction>(dlsym(module->libraryHandle, "GetPluginFactory"));
    if (!module->moduleEntry || !module->moduleExit || !module->getPluginFactory) {
        error = "the module lacks ModuleEntry, ModuleExit or GetPluginFactory";
        return nullptr;
    }
    if (!module->moduleEntry(module->libraryHandle)) {
        error = "ModuleEntry failed";
        return nullptr;
    }
    // Set only after ModuleEntry succeeds, so that ModuleExit never runs without a matching entry.
    module->entered = true;
    module->pluginFactory = module->getPluginFactory();
    if (!module->pluginFactory) {
        error = "GetPluginFactory returned null";
        return nullptr;
    }
    return module;
}

PluginModule::~PluginModule()
{
    if (pluginFactory)
        pluginFactory->release();
    if (entered && moduleExit)
        moduleExit();
    if (libraryHandle)
        dlclose(libraryHandle);
}

void PluginModule::releaseFactory()
{
    if (pluginFactory)
        pluginFactory->release();
    // Null keeps the destructor, or a second call, from releasing the same reference twice.
    pluginFactory = nullptr;
}

void* PluginModule::symbol(const char* name) const { return libraryHandle ? dlsym(libraryHandle, name) : nullptr; }

}  // namespace VST3Host
