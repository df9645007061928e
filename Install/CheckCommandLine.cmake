# cmake -DGEMHOLD=<program> -DWORK=<folder> -P CheckCommandLine.cmake
# The real program: --help and --version answer at once, and a wrong argument is refused with a message
# and status 2, all without a display and without making the user folder (nothing of the game starts).
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(ENV{XDG_DATA_HOME} ${WORK}/data)
unset(ENV{DISPLAY})
unset(ENV{WAYLAND_DISPLAY})

set(failures "")
function(expect arguments status out_pattern err_pattern)
    execute_process(COMMAND ${GEMHOLD} ${arguments} WORKING_DIRECTORY ${WORK} TIMEOUT 30
                    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
    set(what "gemhold ${arguments}")
    if(NOT result STREQUAL "${status}")
        string(APPEND failures "${what}: status ${result}, expected ${status}\n")
    endif()
    if(NOT out MATCHES "${out_pattern}")
        string(APPEND failures "${what}: standard output does not match '${out_pattern}':\n${out}\n")
    endif()
    if(NOT err MATCHES "${err_pattern}")
        string(APPEND failures "${what}: standard error does not match '${err_pattern}':\n${err}\n")
    endif()
    set(failures "${failures}" PARENT_SCOPE)
endfunction()

expect("--help" 0 "^Usage: gemhold .*--level EPISODE LEVEL.*--version" "^$")
expect("-h" 0 "^Usage: gemhold " "^$")
expect("--version" 0 "^gemhold [0-9]+\\.[0-9]+[^\n]*\n$" "^$")
expect("--level;1;99" 2 "^$" "^gemhold: --level 1 99: no such level .*Try 'gemhold --help'")
expect("--pack" 2 "^$" "^gemhold: --pack takes exactly one argument")
expect("--windowed" 2 "^$" "^gemhold: unknown argument '--windowed'\n")

if(EXISTS ${WORK}/data)
    string(APPEND failures "the user folder ${WORK}/data was made: the game started\n")
endif()
if(failures)
    message(FATAL_ERROR "${failures}")
endif()
