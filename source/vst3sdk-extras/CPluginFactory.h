// CPluginFactory: the class factory a VST3 module hands to the host. It holds the vendor
// description and the registered classes (their PClassInfo2 and a creation function), answers
// the three generations of class queries and creates instances by class ID and interface ID.
//
// Reference counted; the module keeps at most one alive (gPluginFactory, cleared when the last
// reference goes). Registration happens once, before the host sees the factory; afterwards all
// calls only read. The host calls it on its main thread.
#pragma once

#include "pluginterfaces/base/ipluginbase.h"

#include <vector>

namespace Steinberg {

class CPluginFactory : public IPluginFactory3 {
public:
    using CreateFunction = FUnknown* (*)(void* context);

    explicit CPluginFactory(const PFactoryInfo& info);
    virtual ~CPluginFactory();
    CPluginFactory(const CPluginFactory&) = delete;
    CPluginFactory& operator=(const CPluginFactory&) = delete;

    // Adds a class; false (and nothing registered) without a creation function or for a class ID
    // that is registered already.
    bool registerClass(const PClassInfo2& info, CreateFunction createFunction, void* context = nullptr);
    bool isClassRegistered(const TUID cid) const;

    // --- IPluginFactory ---
    tresult PLUGIN_API getFactoryInfo(PFactoryInfo* info) SMTG_OVERRIDE;
    int32 PLUGIN_API countClasses() SMTG_OVERRIDE;
    tresult PLUGIN_API getClassInfo(int32 index, PClassInfo* info) SMTG_OVERRIDE;
    tresult PLUGIN_API createInstance(FIDString cid, FIDString iid, void** obj) SMTG_OVERRIDE;

    // --- IPluginFactory2 ---
    tresult PLUGIN_API getClassInfo2(int32 index, PClassInfo2* info) SMTG_OVERRIDE;

    // --- IPluginFactory3 ---
    tresult PLUGIN_API getClassInfoUnicode(int32 index, PClassInfoW* info) SMTG_OVERRIDE;
    tresult PLUGIN_API setHostContext(FUnknown* context) SMTG_OVERRIDE;

    // --- FUnknown ---
    tresult PLUGIN_API queryInterface(const TUID iid, void** obj) SMTG_OVERRIDE;
    uint32 PLUGIN_API addRef() SMTG_OVERRIDE;
    uint32 PLUGIN_API release() SMTG_OVERRIDE;

private:
    struct RegisteredClass {
        PClassInfo2 info;
        CreateFunction createFunction;
        void* context;
    };

    const RegisteredClass* findClass(int32 index) const;

    int32 refCount = 1;
    PFactoryInfo factoryInfo;
    std::vector<RegisteredClass> classes;
    FUnknown* hostContext = nullptr;
};

// The module's one factory, or null; the factory clears it when it is destroyed.
extern CPluginFactory* gPluginFactory;

}  // namespace Steinberg
