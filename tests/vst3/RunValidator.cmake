# Runs the official VST3 validator (VALIDATOR) on the built bundle (BUNDLE), in extended mode
# when EXTENDED is true, and fails unless every one of its tests passes; its result line is
# printed either way and its whole report on failure. Where the validator is absent (it lives
# beside the project, not in it) the test says so and ctest counts it as skipped.
if(NOT EXISTS "${VALIDATOR}")
    message(STATUS "no VST3 validator at ${VALIDATOR}: skipped")
    return()
endif()
set(arguments "")
if(EXTENDED)
    set(arguments -e)
endif()
execute_process(COMMAND "${VALIDATOR}" ${arguments} "${BUNDLE}"
    RESULT_VARIABLE result OUTPUT_VARIABLE report ERROR_VARIABLE report)
string(REGEX MATCH "Result: [0-9]+ tests passed, [0-9]+ tests failed" summary "${report}")
if(NOT result EQUAL 0 OR NOT summary)
    message(FATAL_ERROR "${report}\nthe VST3 validator failed (exit ${result}): ${summary}")
endif()
message(STATUS "${summary}")
