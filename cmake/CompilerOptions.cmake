# Flags every target of the project shares.
#
# -ffp-contract=off: the encoder's output is defined sample by sample as separate multiplies and
# adds; a fused multiply-add rounds once instead of twice and would change output bits between
# builds and instruction sets.
add_compile_options(-ffp-contract=off)

if(VELMORA_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()

# libFuzzer (Clang): every target carries the coverage that guides the fuzzers, so that they see
# into the plug-in bundle they load as well as into their own code; the fuzz targets link
# libFuzzer itself (fuzz/CMakeLists.txt).
if(VELMORA_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "VELMORA_FUZZ needs Clang (libFuzzer): configure with CXX=clang++ CC=clang")
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# ThreadSanitizer: a configuration of its own (it cannot be combined with the others).
if(VELMORA_TSAN)
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
endif()

# Our own code is warning-free at -Wall -Wextra; third-party sources get their own flags.
function(velmora_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()

# Code linked into the plug-in module (the framework, the toolkit, the adapter, the SDK): nothing
# of it is exported (the version script exports the entry points only), and nothing may keep the
# module from unloading, as GNU unique symbols would (GCC makes them of static members of inline
# functions; Clang makes none and has no such flag).
function(velmora_module_code target)
    set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-fno-gnu-unique>)
endfunction()
