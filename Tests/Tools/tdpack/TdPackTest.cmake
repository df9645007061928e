# cmake -DTDPACK=<tdpack> -DWORK=<scratch folder> -P TdPackTest.cmake
cmake_minimum_required(VERSION 3.25)

# check(<condition...> MESSAGE <text>): stops the test with the text when the condition is false.
function(check)
    cmake_parse_arguments(PARSE_ARGV 0 ARG "" "MESSAGE" "")
    if(NOT (${ARG_UNPARSED_ARGUMENTS}))
        message(FATAL_ERROR "${ARG_MESSAGE}")
    endif()
endfunction()

function(run out_rc out_stdout out_stderr)
    execute_process(COMMAND ${TDPACK} ${ARGN} WORKING_DIRECTORY ${WORK}
                    RESULT_VARIABLE rc OUTPUT_VARIABLE so ERROR_VARIABLE se)
    set(${out_rc} ${rc} PARENT_SCOPE)
    set(${out_stdout} "${so}" PARENT_SCOPE)
    set(${out_stderr} "${se}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/empty ${WORK}/src/sub)
file(WRITE ${WORK}/src/a.txt "hello")
file(WRITE ${WORK}/src/Z "!")
file(WRITE ${WORK}/src/sub/c "")
file(WRITE "${WORK}/src/é" "")

# An empty folder: tag length, tag and an entry count of 0.
run(rc so se empty empty.dat)
check(rc EQUAL 0 MESSAGE "packing an empty folder failed: ${se}")
file(READ ${WORK}/empty.dat hex HEX)
check(hex STREQUAL "06000000766e7061636b00000000" MESSAGE "empty archive bytes: ${hex}")

# Directory order compares UTF-16 units: "Z" < "a.txt" < "sub/c" < "é".
# Header: 14 + (17 + 2) + (17 + 10) + (17 + 10) + (17 + 2) = 106 = 0x6a.
# Offsets: Z 106 (0x6a, 1 byte), a.txt 107 (0x6b, 5 bytes), sub/c 112 (0x70), e-acute 112 (0x70).
string(CONCAT expected
    "06000000" "766e7061636b" "04000000"
    "01000000" "5a00" "01000000" "6a000000" "00" "00000000"
    "05000000" "61002e00740078007400" "05000000" "6b000000" "00" "00000000"
    "05000000" "7300750062002f006300" "00000000" "70000000" "00" "00000000"
    "01000000" "e900" "00000000" "70000000" "00" "00000000"
    "21" "68656c6c6f")
run(rc so se src data.dat)
check(rc EQUAL 0 MESSAGE "packing failed: ${se}")
file(READ ${WORK}/data.dat hex HEX)
check(hex STREQUAL expected MESSAGE "archive bytes:\n  got      ${hex}\n  expected ${expected}")

run(rc so se --list data.dat)
check(rc EQUAL 0 MESSAGE "listing failed: ${se}")
check(so STREQUAL "Z\t1\t106\na.txt\t5\t107\nsub/c\t0\t112\né\t0\t112\n" MESSAGE "listing: ${so}")

# Packing again replaces the archive instead of appending to it.
file(WRITE ${WORK}/src/a.txt "hi")
run(rc so se src data.dat)
file(SIZE ${WORK}/data.dat size)
check(rc EQUAL 0 AND size EQUAL 109 MESSAGE "repacking gave ${size} bytes: ${se}")

# Failures: a clear message on standard error and a non-zero status.
run(rc so se missing out.dat)
check(NOT rc EQUAL 0 AND se MATCHES "missing" MESSAGE "a missing folder gave ${rc}: ${se}")
file(WRITE ${WORK}/bad.dat "not an archive")
run(rc so se --list bad.dat)
check(NOT rc EQUAL 0 AND se MATCHES "bad.dat" MESSAGE "a bad archive gave ${rc}: ${se}")
run(rc so se --list nowhere.dat)
check(NOT rc EQUAL 0 AND se MATCHES "nowhere.dat" MESSAGE "a missing archive gave ${rc}: ${se}")
run(rc so se)
check(NOT rc EQUAL 0 AND se MATCHES "usage" MESSAGE "no arguments gave ${rc}: ${se}")
