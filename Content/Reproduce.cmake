# cmake -DSTEPS=<steps.cmake> -DFIRST=<build folder> -DSECOND=<empty folder> -P Reproduce.cmake
# Runs the content pipeline's steps (gh_run lines, paths already moved into SECOND) and compares every
# file they write with the same file under FIRST, byte for byte.
file(REMOVE_RECURSE ${SECOND})
file(MAKE_DIRECTORY ${SECOND})

function(gh_run)
    execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${SECOND} RESULT_VARIABLE result OUTPUT_VARIABLE out
                    ERROR_VARIABLE out)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "content step failed (${result}): ${ARGN}\n${out}")
    endif()
endfunction()
include(${STEPS})

file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${SECOND} ${SECOND}/*)
set(differ)
foreach(file IN LISTS files)
    if(NOT EXISTS ${FIRST}/${file})
        list(APPEND differ "${file} (only in the second run)")
        continue()
    endif()
    file(SHA256 ${FIRST}/${file} first)
    file(SHA256 ${SECOND}/${file} second)
    if(NOT first STREQUAL second)
        list(APPEND differ ${file})
    endif()
endforeach()
list(LENGTH files count)
if(count EQUAL 0)
    message(FATAL_ERROR "the content steps wrote nothing into ${SECOND}")
endif()
if(differ)
    list(JOIN differ "\n  " lines)
    message(FATAL_ERROR "${count} files compared; these differ between two content builds "
                        "(the second run is kept in ${SECOND}):\n  ${lines}")
endif()
message(STATUS "${count} files written twice, byte for byte the same")
file(REMOVE_RECURSE ${SECOND})
