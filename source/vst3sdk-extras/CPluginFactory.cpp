/*
 * Keeps a list of class descriptions with their creation functions and serves it to a host by
 * index or by class ID. registerClass fills the list, storing a copy of each description with its
 * text fields terminated; the class queries then go through findClass and translate the stored
 * PClassInfo2 into the format asked for. createInstance searches the same list by ID and passes
 * the new object on through queryInterface. The factory lives by its own reference count, which
 * starts at one for its creator, and its destructor gives back the host context.
 */
#include "CPluginFactory.h"

#include <cstring>

namespace Steinberg {

CPluginFactory* gPluginFactory = nullptr;

namespace {

// Byte-for-byte widening of an 8-bit text field into a UTF-16 field of the same length; the
// source is always terminated within its field (the factory keeps its texts that way).
template <size_t N>
void widenField(char16 (&destination)[N], const char8 (&source)[N])
{
    // The first loop stops at N - 1 at the latest, so the second writes at least one terminator
    // and zeroes the rest of the field. Going through unsigned char keeps bytes above 0x7F from
    // sign-extending: 0xE9 becomes 0x00E9, not 0xFFE9.
    size_t i = 0;
    for (; i + 1 < N && source[i] != 0; ++i)
        destination[i] = static_cast<char16>(static_cast<unsigned char>(source[i]));
    for (; i < N; ++i)
        destination[i] = 0;
}

// The fields every class description shares, from the registered description.
template <typename Description>
void copyIdentity(const PClassInfo2& from, Description& to)
{
    static_assert(sizeof to.category == sizeof from.category, "same field sizes");
    std::memcpy(to.cid, from.cid, sizeof(TUID));
    to.cardinality = from.cardinality;
    std::memcpy(to.category, from.category, sizeof to.category);
}

// Keeps every text field terminated: a host reads them as C strings.
template <size_t N>
void terminateField(char8 (&field)[N])
{
    field[N - 1] = 0;
}

}  // namespace

CPluginFactory::CPluginFactory(const PFactoryInfo& info) : factoryInfo(info)
{
    terminateField(factoryInfo.vendor);
    terminateField(factoryInfo.url);
    terminateField(factoryInfo.email);
}

CPluginFactory::~CPluginFactory()
{
    // The check keeps the destruction of some other factory instance from clearing a pointer that
    // does not refer to it.
    if (gPluginFactory == this)
        gPluginFactory = nullptr;
    if (hostContext)
        hostContext->release();
}

bool CPluginFactory::registerClass(const PClassInfo2& info, CreateFunction createFunction, void* context)
{
    if (!createFunction || isClassRegistered(info.cid))
        return false;
    // The description is copied, so the caller's struct may go away after the call. The context
    // pointer is stored as it is and must stay valid for as long as createInstance can pass it on.
    RegisteredClass entry{info, createFunction, context};
    terminateField(entry.info.category);
    terminateField(entry.info.name);
    terminateField(entry.info.subCategories);
    terminateField(entry.info.vendor);
    terminateField(entry.info.version);
    terminateField(entry.info.sdkVersion);
    classes.push_back(entry);
    return true;
}

bool CPluginFactory::isClassRegistered(const TUID cid) const
{
    for (const RegisteredClass& entry : classes) {
        if (std::memcmp(entry.info.cid, cid, sizeof(TUID)) == 0)
            return true;
    }
    return false;
}

const CPluginFactory::RegisteredClass* CPluginFactory::findClass(int32 index) const
{
    if (index < 0 || index >= static_cast<int32>(classes.size()))
        return nullptr;
    // The pointer leads into the vector's storage, so a later registerClass may invalidate it;
    // callers use it within one query and do not keep it.
    return &classes[static_cast<size_t>(index)];
}

tresult PLUGIN_API CPluginFactory::getFactoryInfo(PFactoryInfo* info)
{
    if (!info)
        return kInvalidArgument;
    *info = factoryInfo;
    return kResultOk;
}

int32 PLUGIN_API CPluginFactory::countClasses() { return static_cast<int32>(classes.size()); }

tresult PLUGIN_API CPluginFactory::getClassInfo(int32 index, PClassInfo* info)
{
    const RegisteredClass* entry = findClass(index);
    if (!info || !entry)
        return kInvalidArgument;
    *info = PClassInfo();
    copyIdentity(entry->info, *info);
    static_assert(sizeof info->name == sizeof entry->info.name, "same field sizes");
    // The older PClassInfo ends with the name; vendor, version and subcategories reach the host
    // only through the two newer queries.
    std::memcpy(info->name, entry->info.name, sizeof info->name);
    return kResultOk;
}

tresult PLUGIN_API CPluginFactory::getClassInfo2(int32 index, PClassInfo2* info)
{
    const RegisteredClass* entry = findClass(index);
    if (!info || !entry)
        return kInvalidArgument;
    *info = entry->info;
    return kResultOk;
}

tresult PLUGIN_API CPluginFactory::getClassInfoUnicode(int32 index, PClassInfoW* info)
{
    const RegisteredClass* entry = findClass(index);
    if (!info || !entry)
        return kInvalidArgument;
    *info = PClassInfoW();
    copyIdentity(entry->info, *info);
    widenField(info->name, entry->info.name);
    info->classFlags = entry->info.classFlags;
    // The subcategories stay 8-bit text even in the Unicode description, hence a plain copy here
    // and widening for the fields around it.
    std::memcpy(info->subCategories, entry->info.subCategories, sizeof info->subCategories);
    widenField(info->vendor, entry->info.vendor);
    widenField(info->version, entry->info.version);
    widenField(info->sdkVersion, entry->info.sdkVersion);
    return kResultOk;
}

tresult PLUGIN_API CPluginFactory::createInstance(FIDString cid, FIDString iid, void** obj)
{
    if (!obj)
        return kInvalidArgument;
    *obj = nullptr;
    if (!cid || !iid)
        return kInvalidArgument;
    for (const RegisteredClass& entry : classes) {
        // The ID is compared as sizeof(TUID) raw bytes, not as a C string, because a class ID may
        // contain zero bytes anywhere.
        if (std::memcmp(entry.info.cid, cid, sizeof(TUID)) != 0)
            continue;
        FUnknown* instance = entry.createFunction(entry.context);
        if (!instance)
            return kOutOfMemory;
        // The creation reference is handed over through queryInterface (or dropped on refusal).
        const tresult result = instance->queryInterface(iid, obj);
        instance->release();
        if (result != kResultOk) {
            *obj = nullptr;
            // Whatever error queryInterface gave, the host sees kNoInterface and a null object.
            return kNoInterface;
        }
        return kResultOk;
    }
    return kNoInterface;
}

tresult PLUGIN_API CPluginFactory::setHostContext(FUnknown* context)
{
    // The new context is retained before the old one is released, so setting the same object again
    // cannot drop its last reference in between. A null context just releases the old one.
    if (context)
        context->addRef();
    if (hostContext)
        hostContext->release();
    hostContext = context;
    return kResultOk;
}

tresult PLUGIN_API CPluginFactory::queryInterface(const TUID iid, void** obj)
{
    if (!obj)
        return kInvalidArgument;
    // Each macro line returns from the function on a match, after casting and adding a reference
    // for the caller; the code below runs only when no ID matched.
    QUERY_INTERFACE(iid, obj, FUnknown::iid, IPluginFactory)
    QUERY_INTERFACE(iid, obj, IPluginFactory::iid, IPluginFactory)
    QUERY_INTERFACE(iid, obj, IPluginFactory2::iid, IPluginFactory2)
    QUERY_INTERFACE(iid, obj, IPluginFactory3::iid, IPluginFactory3)
    *obj = nullptr;
    return kNoInterface;
}

uint32 PLUGIN_API CPluginFactory::addRef() { return FUnknownPrivate::atomicAdd(refCount, 1); }

uint32 PLUGIN_API CPluginFactory::release()
{
    const int32 remaining = FUnknownPrivate::atomicAdd(refCount, -1);
    // The count after the decrement is kept in a local, because no member may be touched once the
    // object has deleted itself.
    if (remaining == 0) {
        delete this;
        return 0;
    }
    return static_cast<uint32>(remaining);
}

}  // namespace Steinberg
