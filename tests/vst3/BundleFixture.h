// Fixtures of the module tests: the built bundle loaded through the test host, and one instance
// of its class initialised as a host initialises it (host application, component handler,
// default buses). The bundle is the one the build made, or the one named by VELMORA_BUNDLE.
#pragma once

#include "ComponentHandler.h"
#include "HostedPlugin.h"
#include "PluginModule.h"

#include "public.sdk/source/vst/hosting/hostclasses.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

std::string velmoraBundlePath();

class LoadedModule : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override { module.reset(); }

    std::unique_ptr<VST3Host::PluginModule> module;
};

class HostedInstance : public LoadedModule {
protected:
    void SetUp() override;
    void TearDown() override;

    // A further instance of the class, initialised the same way.
    std::unique_ptr<VST3Host::HostedPlugin> makeInstance(bool initialize = true);

    // Not reference counted: the host owns its application object for as long as instances live.
    Steinberg::Vst::HostApplication hostApplication;
    VST3Host::RecordingComponentHandler componentHandler;
    std::unique_ptr<VST3Host::HostedPlugin> plugin;
};
