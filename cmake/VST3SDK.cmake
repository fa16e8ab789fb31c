# The VST3 SDK subset as one static library, `vst3sdk`, compiled once per build configuration
# from the sources that scripts/setup.sh unpacks into the cache (nothing of it enters the
# repository). VST3_SDK_ROOT points elsewhere for a full SDK checkout.
if(TARGET vst3sdk)
    return()
endif()

include(${CMAKE_CURRENT_LIST_DIR}/SetupCache.cmake)
set(VST3_SDK_ROOT "${VELMORA_SETUP_CACHE}/vst3sdk" CACHE PATH "Root of the VST3 SDK (pluginterfaces, base, public.sdk)")

if(NOT EXISTS "${VST3_SDK_ROOT}/pluginterfaces/base/funknown.h")
    message(FATAL_ERROR "No VST3 SDK at VST3_SDK_ROOT=${VST3_SDK_ROOT}; run scripts/setup.sh or set VST3_SDK_ROOT")
endif()

set(_sdk "${VST3_SDK_ROOT}")
add_library(vst3sdk STATIC
    ${_sdk}/pluginterfaces/base/conststringtable.cpp
    ${_sdk}/pluginterfaces/base/coreiids.cpp
    ${_sdk}/pluginterfaces/base/funknown.cpp
    ${_sdk}/pluginterfaces/base/ustring.cpp
    ${_sdk}/base/source/baseiids.cpp
    ${_sdk}/base/source/fbuffer.cpp
    ${_sdk}/base/source/fdebug.cpp
    ${_sdk}/base/source/fobject.cpp
    ${_sdk}/base/source/fstreamer.cpp
    ${_sdk}/base/source/fstring.cpp
    ${_sdk}/base/source/updatehandler.cpp
    ${_sdk}/base/thread/source/flock.cpp
    ${_sdk}/public.sdk/source/common/memorystream.cpp
    ${_sdk}/public.sdk/source/common/pluginview.cpp
    ${_sdk}/public.sdk/source/vst/vstbus.cpp
    ${_sdk}/public.sdk/source/vst/vstcomponent.cpp
    ${_sdk}/public.sdk/source/vst/vstcomponentbase.cpp
    ${_sdk}/public.sdk/source/vst/vsteditcontroller.cpp
    ${_sdk}/public.sdk/source/vst/vstinitiids.cpp
    ${_sdk}/public.sdk/source/vst/vstparameters.cpp
    ${_sdk}/public.sdk/source/vst/vstpresetfile.cpp
    ${_sdk}/public.sdk/source/vst/hosting/hostclasses.cpp
    ${_sdk}/public.sdk/source/vst/hosting/pluginterfacesupport.cpp
    # Ours: the view interface IDs the subset declares but does not define.
    ${PROJECT_SOURCE_DIR}/source/vst3sdk-extras/PlugViewIIDs.cpp
)
# SYSTEM: the SDK's headers are not ours to keep warning-free; our sources still are.
target_include_directories(vst3sdk SYSTEM PUBLIC "${_sdk}")
# The SDK's own debug mode prints and traps on its assertions; both configurations use its
# shipping mode so that tests see the behaviour hosts see.
target_compile_definitions(vst3sdk PUBLIC RELEASE=1)
target_compile_options(vst3sdk PRIVATE -w)
find_package(Threads REQUIRED)
target_link_libraries(vst3sdk PUBLIC Threads::Threads ${CMAKE_DL_LIBS})
velmora_module_code(vst3sdk)
