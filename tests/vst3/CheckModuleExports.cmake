# Fails unless the defined dynamic symbols of MODULE are exactly ModuleEntry, ModuleExit and
# GetPluginFactory.
execute_process(COMMAND ${NM} -D --defined-only --format=posix ${MODULE}
    OUTPUT_VARIABLE symbols RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "nm failed on ${MODULE}")
endif()
string(REGEX MATCHALL "(^|\n)[^ \n]+" names "${symbols}")
set(found "")
foreach(name IN LISTS names)
    string(STRIP "${name}" name)
    list(APPEND found "${name}")
endforeach()
list(SORT found)
set(expected GetPluginFactory ModuleEntry ModuleExit)
if(NOT found STREQUAL expected)
    message(FATAL_ERROR "exported: ${found}; expected exactly: ${expected}")
endif()
message(STATUS "exported: ${found}")
