#include "ResidentDependencies.h"

#include <dlfcn.h>
#include <link.h>

#include <cstdint>

namespace Steinberg {
namespace Vst {
namespace Korvo {

namespace {

// The loaded object holding this code, as the dynamic loader describes it; null if none.
struct ThisObject {
    ThisObject()
    {
        Dl_info info{};
        if (dladdr(reinterpret_cast<const void*>(&keepDependenciesResident), &info) == 0 || !info.dli_fname)
            return;
        // A reference of our own (without loading anything), dropped again at the end.
        handle = dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD);
        if (handle && dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0)
            map = nullptr;
    }
    ~ThisObject()
    {
        if (handle)
            dlclose(handle);
    }
    ThisObject(const ThisObject&) = delete;
    ThisObject& operator=(const ThisObject&) = delete;

    void* handle = nullptr;
    link_map* map = nullptr;
};

// An address of the dynamic section: the loader has usually made it absolute already; where it
// has not, it is still an offset from the object's base.
const char* addressIn(const link_map& map, ElfW(Addr) value)
{
    return reinterpret_cast<const char*>(value < map.l_addr ? map.l_addr + value : value);
}

}  // namespace

bool keepDependenciesResident()
{
    const ThisObject self;
    if (!self.map || !self.map->l_ld)
        return false;
    const char* names = nullptr;
    for (const ElfW(Dyn)* entry = self.map->l_ld; entry->d_tag != DT_NULL; ++entry)
        if (entry->d_tag == DT_STRTAB)
            names = addressIn(*self.map, entry->d_un.d_ptr);
    if (!names)
        return false;
    for (const ElfW(Dyn)* entry = self.map->l_ld; entry->d_tag != DT_NULL; ++entry) {
        if (entry->d_tag != DT_NEEDED)
            continue;
        // Already loaded with the module: found by its name, and flagged never to be unloaded
        // (what it loaded in turn stays with it). The reference taken here is dropped at once.
        if (void* library = dlopen(names + entry->d_un.d_val, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE))
            dlclose(library);
    }
    return true;
}

}  // namespace Korvo
}  // namespace Vst
}  // namespace Steinberg
