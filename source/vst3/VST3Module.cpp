// The module's outer layer: what the Linux entry points start and stop, and GetPluginFactory,
// which describes the vendor and the one class of the module's product (moduleProduct, defined
// by the product's library that the module links) and creates VST3Plugin instances of it. The host calls all of it on its main thread; the factory's first build
// is guarded all the same, since nothing in the VST3 contract forbids a second thread.
#include "CPluginFactory.h"
#include "LinuxModuleEntry.h"
#include "ResidentDependencies.h"
#include "VST3Plugin.h"

#include "vstgui/platform/ToolkitLifetime.h"

#include <mutex>

using namespace Steinberg;

namespace {

PFactoryInfo makeFactoryInfo(const ProductDescription& product)
{
    return PFactoryInfo(product.vendorName, product.vendorURL, product.vendorEmail, PFactoryInfo::kUnicode);
}

PClassInfo2 makeClassInfo(const ProductDescription& product)
{
    TUID cid;
    Vst::Korvo::VST3Plugin::classIDOf(product).toTUID(cid);
    // An empty vendor: hosts fall back to the factory's.
    return PClassInfo2(cid, PClassInfo::kManyInstances, "Audio Module Class", product.pluginName, 0,
                       product.subCategories, "", product.version, "VST 3.7.4");
}

std::mutex factoryMutex;

}  // namespace

// The editor toolkit lives from the first load of the module to the last unload; every editor
// has closed by then (a host removes its views before it terminates the instances). The
// libraries the module links stay loaded after that (see ResidentDependencies.h).
bool InitModule()
{
    Vst::Korvo::keepDependenciesResident();
    VSTGUI::init(Steinberg::getModuleHandle());
    return true;
}
bool DeinitModule()
{
    VSTGUI::exit();
    return true;
}

extern "C" SMTG_EXPORT_SYMBOL IPluginFactory* PLUGIN_API GetPluginFactory()
{
    std::lock_guard<std::mutex> guard(factoryMutex);
    if (gPluginFactory) {
        gPluginFactory->addRef();
        return gPluginFactory;
    }
    const ProductDescription& product = moduleProduct();
    static const PFactoryInfo factoryInfo = makeFactoryInfo(product);
    static const PClassInfo2 classInfo = makeClassInfo(product);
    gPluginFactory = new CPluginFactory(factoryInfo);
    gPluginFactory->registerClass(classInfo, &Vst::Korvo::VST3Plugin::createInstance,
                                  const_cast<ProductDescription*>(&product));
    return gPluginFactory;
}
