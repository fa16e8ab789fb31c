// The module as a host first meets it: entry points and their counting, what the module exports,
// the factory's vendor and class descriptions in all three query generations, instance creation
// by class and interface ID, and loading and unloading many times in one process.
#include "BundleFixture.h"
#include "HostText.h"
#include "PluginIdentity.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace Steinberg;
using namespace Steinberg::Vst;
using VST3Host::PluginModule;

namespace {

const unsigned char kClassIDBytes[16] = {0x5D, 0x0E, 0x8A, 0x13, 0x94, 0xC6, 0x3F, 0x27,
                                         0xB8, 0x1D, 0x6A, 0x2F, 0x09, 0xC4, 0xE3, 0xB5};

std::string bytesOf(const TUID cid)
{
    std::string text;
    char hex[4];
    for (int i = 0; i < 16; ++i) {
        std::snprintf(hex, sizeof hex, "%02X ", static_cast<unsigned char>(cid[i]));
        text += hex;
    }
    return text;
}

bool isZeroAfterText(const char* field, size_t size)
{
    const size_t length = strnlen(field, size);
    for (size_t i = length; i < size; ++i) {
        if (field[i] != 0)
            return false;
    }
    return length < size;
}

}  // namespace

using FactoryTest = LoadedModule;

TEST_F(FactoryTest, DescribesTheVendorFromTheCoreIdentity)
{
    PFactoryInfo info;
    ASSERT_EQ(module->factory()->getFactoryInfo(&info), kResultOk);
    EXPECT_STREQ(info.vendor, kVendorName);
    EXPECT_STREQ(info.url, kVendorURL);
    EXPECT_STREQ(info.email, kVendorEmail);
    EXPECT_EQ(info.flags, PFactoryInfo::kUnicode);
    EXPECT_TRUE(isZeroAfterText(info.vendor, sizeof info.vendor));
    EXPECT_TRUE(isZeroAfterText(info.url, sizeof info.url));
    EXPECT_EQ(module->factory()->getFactoryInfo(nullptr), kInvalidArgument);
}

TEST_F(FactoryTest, ListsOneEffectClassThroughThePlainQuery)
{
    // Widely used Linux hosts list classes with getClassInfo only.
    IPluginFactory* factory = module->factory();
    ASSERT_EQ(factory->countClasses(), 1);
    PClassInfo info;
    ASSERT_EQ(factory->getClassInfo(0, &info), kResultOk);
    EXPECT_EQ(std::memcmp(info.cid, kClassIDBytes, 16), 0) << bytesOf(info.cid);
    EXPECT_EQ(info.cardinality, PClassInfo::kManyInstances);
    EXPECT_STREQ(info.category, "Audio Module Class");
    EXPECT_STREQ(info.name, "Velmora");
    EXPECT_TRUE(isZeroAfterText(info.category, sizeof info.category));
    EXPECT_TRUE(isZeroAfterText(info.name, sizeof info.name));
}

TEST_F(FactoryTest, DescribesTheClassInTheSecondAndUnicodeQueries)
{
    IPtr<IPluginFactory2> factory2 = FUnknownPtr<IPluginFactory2>(module->factory());
    ASSERT_TRUE(factory2);
    PClassInfo2 info2;
    ASSERT_EQ(factory2->getClassInfo2(0, &info2), kResultOk);
    EXPECT_EQ(std::memcmp(info2.cid, kClassIDBytes, 16), 0) << bytesOf(info2.cid);
    EXPECT_EQ(info2.cardinality, PClassInfo::kManyInstances);
    EXPECT_STREQ(info2.category, "Audio Module Class");
    EXPECT_STREQ(info2.name, "Velmora");
    EXPECT_EQ(info2.classFlags, 0u);
    EXPECT_STREQ(info2.subCategories, "Fx");
    EXPECT_STREQ(info2.vendor, "");
    EXPECT_STREQ(info2.version, "1.0.0.001");
    EXPECT_STREQ(info2.sdkVersion, "VST 3.7.4");
    EXPECT_TRUE(isZeroAfterText(info2.subCategories, sizeof info2.subCategories));
    EXPECT_TRUE(isZeroAfterText(info2.vendor, sizeof info2.vendor));

    IPtr<IPluginFactory3> factory3 = FUnknownPtr<IPluginFactory3>(module->factory());
    ASSERT_TRUE(factory3);
    PClassInfoW infoW;
    ASSERT_EQ(factory3->getClassInfoUnicode(0, &infoW), kResultOk);
    EXPECT_EQ(std::memcmp(infoW.cid, kClassIDBytes, 16), 0);
    EXPECT_STREQ(infoW.category, "Audio Module Class");
    EXPECT_EQ(VST3Host::toUtf8(infoW.name, PClassInfo::kNameSize), "Velmora");
    EXPECT_STREQ(infoW.subCategories, "Fx");
    EXPECT_EQ(VST3Host::toUtf8(infoW.vendor, PClassInfoW::kVendorSize), "");
    EXPECT_EQ(VST3Host::toUtf8(infoW.version, PClassInfoW::kVersionSize), "1.0.0.001");
    EXPECT_EQ(VST3Host::toUtf8(infoW.sdkVersion, PClassInfoW::kVersionSize), "VST 3.7.4");
    EXPECT_EQ(factory3->setHostContext(nullptr), kResultOk);
}

TEST_F(FactoryTest, RefusesClassQueriesOutsideItsList)
{
    IPtr<IPluginFactory3> factory = FUnknownPtr<IPluginFactory3>(module->factory());
    ASSERT_TRUE(factory);
    PClassInfo info;
    PClassInfo2 info2;
    PClassInfoW infoW;
    for (int32 index : {-1, 1, 1000}) {
        EXPECT_NE(factory->getClassInfo(index, &info), kResultOk) << index;
        EXPECT_NE(factory->getClassInfo2(index, &info2), kResultOk) << index;
        EXPECT_NE(factory->getClassInfoUnicode(index, &infoW), kResultOk) << index;
    }
    EXPECT_NE(factory->getClassInfo(0, nullptr), kResultOk);
    EXPECT_NE(factory->getClassInfo2(0, nullptr), kResultOk);
    EXPECT_NE(factory->getClassInfoUnicode(0, nullptr), kResultOk);
}

TEST_F(FactoryTest, CreatesInstancesOnlyForItsClassAndKnownInterfaces)
{
    IPluginFactory* factory = module->factory();
    const auto* cid = reinterpret_cast<FIDString>(kClassIDBytes);

    struct Request {
        const char* what;
        const TUID& iid;
    };
    const Request requests[] = {{"IComponent", IComponent::iid},
                                {"IAudioProcessor", IAudioProcessor::iid},
                                {"IEditController", IEditController::iid},
                                {"FUnknown", FUnknown::iid}};
    for (const Request& request : requests) {
        void* object = nullptr;
        ASSERT_EQ(factory->createInstance(cid, request.iid, &object), kResultOk) << request.what;
        ASSERT_NE(object, nullptr) << request.what;
        static_cast<FUnknown*>(object)->release();
    }

    unsigned char otherClass[16];
    std::memcpy(otherClass, kClassIDBytes, 16);
    otherClass[15] ^= 1;
    void* object = reinterpret_cast<void*>(1);
    EXPECT_EQ(factory->createInstance(reinterpret_cast<FIDString>(otherClass), IComponent::iid, &object), kNoInterface);
    EXPECT_EQ(object, nullptr);

    const TUID unknownInterface = INLINE_UID(0x12345678, 0x9ABCDEF0, 0x12345678, 0x9ABCDEF0);
    object = reinterpret_cast<void*>(1);
    EXPECT_EQ(factory->createInstance(cid, unknownInterface, &object), kNoInterface);
    EXPECT_EQ(object, nullptr);

    EXPECT_EQ(factory->createInstance(cid, IComponent::iid, nullptr), kInvalidArgument);
    EXPECT_NE(factory->createInstance(nullptr, IComponent::iid, &object), kResultOk);
    EXPECT_NE(factory->createInstance(cid, nullptr, &object), kResultOk);
}

TEST_F(FactoryTest, IsOneReferenceCountedObjectPerModule)
{
    IPluginFactory* first = module->factory();
    IPluginFactory* second = module->factoryFunction()();
    EXPECT_EQ(second, first);
    // The loader's reference and the second call's: one more makes three.
    EXPECT_EQ(second->addRef(), 3u);
    EXPECT_EQ(second->release(), 2u);
    EXPECT_EQ(second->release(), 1u);
}

TEST_F(FactoryTest, ComesBackAfterTheHostReleasedIt)
{
    // Releasing every reference ends the factory; each later call builds an equal one.
    module->releaseFactory();
    for (int round = 0; round < 3; ++round) {
        IPluginFactory* factory = module->factoryFunction()();
        ASSERT_NE(factory, nullptr);
        PClassInfo info;
        ASSERT_EQ(factory->getClassInfo(0, &info), kResultOk);
        EXPECT_STREQ(info.name, "Velmora");
        EXPECT_EQ(factory->release(), 0u);
    }
}

using ModuleEntryTest = LoadedModule;

TEST_F(ModuleEntryTest, CountsEntriesAndRefusesAnUnmatchedExit)
{
    // The loader entered once already.
    EXPECT_TRUE(module->entryFunction()(module->handle()));
    EXPECT_TRUE(module->exitFunction()());
    EXPECT_TRUE(module->exitFunction()());   // the loader's entry, now the last
    EXPECT_FALSE(module->exitFunction()());  // nothing left to exit
    EXPECT_FALSE(module->exitFunction()());
    // A fresh first entry works again (and the loader's exit at tear-down balances it).
    EXPECT_TRUE(module->entryFunction()(module->handle()));
    PClassInfo info;
    EXPECT_EQ(module->factory()->getClassInfo(0, &info), kResultOk);
}

TEST_F(ModuleEntryTest, EntryWithoutAHandleCounts)
{
    EXPECT_TRUE(module->entryFunction()(nullptr));
    EXPECT_TRUE(module->exitFunction()());
    EXPECT_TRUE(module->exitFunction()());
    EXPECT_FALSE(module->exitFunction()());
    EXPECT_TRUE(module->entryFunction()(module->handle()));
}

TEST_F(ModuleEntryTest, ExportsOnlyTheThreeEntryPoints)
{
    EXPECT_NE(module->symbol("ModuleEntry"), nullptr);
    EXPECT_NE(module->symbol("ModuleExit"), nullptr);
    EXPECT_NE(module->symbol("GetPluginFactory"), nullptr);
    for (const char* hidden : {"InitModule", "DeinitModule", "_Z10InitModulev", "_ZN9Steinberg14gPluginFactoryE",
                               "_ZN9Steinberg14CPluginFactory12countClassesEv", "_ZN9Steinberg7FObject7releaseEv",
                               "_ZN9Steinberg3Vst5Korvo10VST3Plugin14createInstanceEPv"})
        EXPECT_EQ(module->symbol(hidden), nullptr) << hidden;
}

namespace {

// One full cycle as a host's plug-in scan and a session do it: load, describe, create and
// initialise an instance, read its parameters, terminate, release, unload.
void loadUseAndUnload(const std::string& bundle)
{
    std::string error;
    auto loaded = PluginModule::load(bundle, error);
    ASSERT_TRUE(loaded) << error;
    {
        Steinberg::Vst::HostApplication host;
        auto instance = VST3Host::HostedPlugin::createFirstAudioModule(loaded->factory(), error);
        ASSERT_TRUE(instance) << error;
        ASSERT_TRUE(instance->initialize(&host));
        EXPECT_EQ(instance->controller()->getParameterCount(), 135);
        EXPECT_TRUE(instance->setupProcessing(48000.0, 512));
        EXPECT_TRUE(instance->setActive(true));
        instance->shutDown();
    }
    const std::string path = loaded->path();
    loaded.reset();
    // Really gone from the process, so the next load starts from nothing.
    EXPECT_FALSE(PluginModule::isLoaded(path));
}

}  // namespace

TEST(ModuleLifetime, LoadsAndUnloadsManyTimesWithoutLeaking)
{
    // Each round must leave the process as it found it: the module unloads every time (checked
    // here), and what it allocated is all given back, which the leak checkers this test also runs
    // under see (LeakSanitizer in the sanitizer build, memcheck in the plain one): memory an
    // unloaded module kept would have nothing left pointing at it.
    const std::string bundle = velmoraBundlePath();
    for (int round = 0; round < 40; ++round)
        loadUseAndUnload(bundle);
}
