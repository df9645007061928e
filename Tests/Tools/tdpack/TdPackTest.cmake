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

# An empty folder: tag length, tag, an entry count of 0 and the CRC-32 of those 14 bytes.
run(rc so se empty empty.dat)
check(rc EQUAL 0 MESSAGE "packing an empty folder failed: ${se}")
file(READ ${WORK}/empty.dat hex HEX)
check(hex STREQUAL "06000000766e70616b3200000000265fcc7e" MESSAGE "empty archive bytes: ${hex}")

# Directory order compares UTF-16 units: "Z" < "a.txt" < "sub/c" < "é".
# Header: 14 + (17 + 2) + (17 + 10) + (17 + 10) + (17 + 2) + 4 = 110 = 0x6e.
# Offsets: Z 110 (0x6e, 1 byte), a.txt 111 (0x6f, 5 bytes), sub/c 116 (0x74), e-acute 116 (0x74).
# Each entry has flag 1 and the CRC-32 of its bytes; the directory ends with the CRC-32 of itself.
string(CONCAT expected
    "06000000" "766e70616b32" "04000000"
    "01000000" "5a00" "01000000" "6e000000" "01" "d3ff6b9e"
    "05000000" "61002e00740078007400" "05000000" "6f000000" "01" "86a61036"
    "05000000" "7300750062002f006300" "00000000" "74000000" "01" "00000000"
    "01000000" "e900" "00000000" "74000000" "01" "00000000"
    "a86d34df"
    "21" "68656c6c6f")
run(rc so se src data.dat)
check(rc EQUAL 0 MESSAGE "packing failed: ${se}")
file(READ ${WORK}/data.dat hex HEX)
check(hex STREQUAL expected MESSAGE "archive bytes:\n  got      ${hex}\n  expected ${expected}")

run(rc so se --list data.dat)
check(rc EQUAL 0 MESSAGE "listing failed: ${se}")
check(so STREQUAL "Z\t1\t110\na.txt\t5\t111\nsub/c\t0\t116\né\t0\t116\n" MESSAGE "listing: ${so}")

# Packing again replaces the archive instead of appending to it.
file(WRITE ${WORK}/src/a.txt "hi")
run(rc so se src data.dat)
file(SIZE ${WORK}/data.dat size)
check(rc EQUAL 0 AND size EQUAL 113 MESSAGE "repacking gave ${size} bytes: ${se}")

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

# Only the folder's own regular files are packed: links (to a file or a folder outside) and FIFOs
# are left out with a message, and packing neither blocks nor fails.
file(MAKE_DIRECTORY ${WORK}/own ${WORK}/outside)
file(WRITE ${WORK}/outside/secret.txt "secret")
file(WRITE ${WORK}/own/kept.txt "kept")
file(CREATE_LINK ${WORK}/outside/secret.txt ${WORK}/own/file_link.txt SYMBOLIC)
file(CREATE_LINK ${WORK}/outside ${WORK}/own/folder_link SYMBOLIC)
execute_process(COMMAND mkfifo ${WORK}/own/pipe RESULT_VARIABLE fifo_rc)
check(fifo_rc EQUAL 0 MESSAGE "mkfifo failed")
execute_process(COMMAND ${TDPACK} own own.dat WORKING_DIRECTORY ${WORK} TIMEOUT 20
                RESULT_VARIABLE rc OUTPUT_VARIABLE so ERROR_VARIABLE se)
check(rc EQUAL 0 MESSAGE "packing a folder with links and a FIFO gave ${rc}: ${se}")
check(se MATCHES "file_link.txt" AND se MATCHES "pipe" MESSAGE "left-out files are not named: ${se}")
run(rc so se --list own.dat)
check(so STREQUAL "kept.txt\t4\t51\n" MESSAGE "the pack holds more than the folder's own files: ${so}")

# A name with a line break or a tab is listed escaped, one entry a line.
file(MAKE_DIRECTORY ${WORK}/odd)
file(WRITE "${WORK}/odd/two\nlines" "x")
file(WRITE "${WORK}/odd/tab\there" "y")
run(rc so se odd odd.dat)
check(rc EQUAL 0 MESSAGE "packing odd names failed: ${se}")
run(rc so se --list odd.dat)
check(so MATCHES "^tab\\\\there\t1\t[0-9]+\ntwo\\\\nlines\t1\t[0-9]+\n$" MESSAGE "odd names listed as: ${so}")
