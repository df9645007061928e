# Plays one level with tdsim following a plan and fails unless the level is won.
# A plan lists tdsim commands without times; every two seconds of game time each command is tried
# in order, so a command that cannot be paid yet is simply tried again later.
# -DTDSIM=... -DDATA=<folder holding td/> -DLEVEL=<episode level> -DPLAN=<file> -DSCRIPT=<out file>
# -DDIFFICULTY=<0|1|2>
file(STRINGS ${PLAN} lines REGEX "^[a-z]")
set(script "")
foreach(t RANGE 0 900 2)
    foreach(line IN LISTS lines)
        string(APPEND script "${t} ${line}\n")
    endforeach()
endforeach()
file(WRITE ${SCRIPT} "${script}")
separate_arguments(level UNIX_COMMAND "${LEVEL}")
execute_process(COMMAND ${TDSIM} --data ${DATA} --level ${level} --difficulty ${DIFFICULTY} --script ${SCRIPT}
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "tdsim failed (${rc}): ${err}")
endif()
if(NOT out MATCHES "\"result\": \"victory\"")
    message(FATAL_ERROR "level ${LEVEL} on difficulty ${DIFFICULTY} was not won:\n${out}")
endif()
message(STATUS "${out}")
