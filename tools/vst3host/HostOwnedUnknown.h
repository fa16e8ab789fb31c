// Reference counting for host-side objects that the host owns by value (parameter changes,
// event lists, the component handler): the plug-in may add and release references during a
// call, but the object lives exactly as long as its owner keeps it, never deleting itself.
#pragma once

#include "pluginterfaces/base/funknown.h"

#define VST3HOST_OWNED_REFCOUNT                                                                   \
    Steinberg::uint32 PLUGIN_API addRef() SMTG_OVERRIDE                                            \
    {                                                                                              \
        return static_cast<Steinberg::uint32>(Steinberg::FUnknownPrivate::atomicAdd(references, 1)); \
    }                                                                                              \
    Steinberg::uint32 PLUGIN_API release() SMTG_OVERRIDE                                           \
    {                                                                                              \
        return static_cast<Steinberg::uint32>(Steinberg::FUnknownPrivate::atomicAdd(references, -1)); \
    }                                                                                              \
    Steinberg::int32 references = 1;
