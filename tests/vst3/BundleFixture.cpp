/*
 * Loads the module and creates instances from its factory, turning load or creation errors into
 * gtest failures.
 */
#include "BundleFixture.h"

#include <cstdlib>

std::string velmoraBundlePath()
{
    if (const char* overridden = std::getenv("VELMORA_BUNDLE"))
        return overridden;
    return VELMORA_BUNDLE_PATH;
}

void LoadedModule::SetUp()
{
    std::string error;
    module = VST3Host::PluginModule::load(velmoraBundlePath(), error);
    ASSERT_TRUE(module) << error;
}

void HostedInstance::SetUp()
{
    LoadedModule::SetUp();
    // A fatal assertion in the base SetUp returns only from that call, so makeInstance could still
    // meet a null module.
    ASSERT_TRUE(module);
    plugin = makeInstance();
    ASSERT_TRUE(plugin);
}

void HostedInstance::TearDown()
{
    // The instance's code lives in the module, so it must go first.
    plugin.reset();
    LoadedModule::TearDown();
}

std::unique_ptr<VST3Host::HostedPlugin> HostedInstance::makeInstance(bool initialize)
{
    std::string error;
    auto instance = VST3Host::HostedPlugin::createFirstAudioModule(module->factory(), error);
    EXPECT_TRUE(instance) << error;
    if (instance && initialize) {
        EXPECT_TRUE(instance->initialize(&hostApplication, &componentHandler));
    }
    return instance;
}
