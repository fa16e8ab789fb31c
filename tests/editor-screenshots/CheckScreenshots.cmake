# Draws a plug-in editor's pictures (NAME-normal.png and NAME-giant.png) into WORK with the
# script and checks that they are the committed ones in COMMITTED, byte for byte.
# cmake -DSCRIPT=<script> -DPRIVATE_X=<velmora-private-x> -DSHOT=<velmora-editor-shot> -DBUNDLE=<bundle>
#       -DNAME=<editor|monitor> -DTARGET=<the build target that draws them> -DCOMMITTED=<folder>
#       -DWORK=<folder> -P CheckScreenshots.cmake
cmake_minimum_required(VERSION 3.22)
file(REMOVE_RECURSE "${WORK}")
execute_process(COMMAND bash "${SCRIPT}" "${PRIVATE_X}" "${SHOT}" "${BUNDLE}" "${WORK}" "${NAME}"
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the screenshot script failed (${result})")
endif()
set(failures "")
foreach(name ${NAME}-normal.png ${NAME}-giant.png)
    if(NOT EXISTS "${WORK}/${name}")
        string(APPEND failures "\n  ${name}: not drawn")
    elseif(NOT EXISTS "${COMMITTED}/${name}")
        string(APPEND failures "\n  ${name}: not committed in docs/")
    else()
        file(SHA256 "${WORK}/${name}" drawn)
        file(SHA256 "${COMMITTED}/${name}" committed)
        if(NOT drawn STREQUAL committed)
            string(APPEND failures "\n  ${name}: differs from docs/ (run the target ${TARGET} and commit)")
        endif()
    endif()
endforeach()
if(failures)
    message(FATAL_ERROR "the README's pictures of the editor are not what it looks like:${failures}")
endif()
