# Run by `cmake --install` (the variables come from Install/CMakeLists.txt): writes the desktop entry,
# the AppStream metadata and the manual page with the paths of this install, then installs them.
foreach(dir BINDIR DATADIR)
    if(IS_ABSOLUTE "${GEMHOLD_INSTALL_${dir}}")
        set(${dir} "${GEMHOLD_INSTALL_${dir}}")
    else()
        set(${dir} "${CMAKE_INSTALL_PREFIX}/${GEMHOLD_INSTALL_${dir}}")
    endif()
endforeach()

# Exec takes a quoted argument when the path has characters the desktop entry reserves.
set(GEMHOLD_EXEC "${BINDIR}/gemhold")
if(GEMHOLD_EXEC MATCHES "[ \t\"'\\\\><~|&;$*?#()`]")
    string(REPLACE "\\" "\\\\\\\\" GEMHOLD_EXEC "${GEMHOLD_EXEC}")
    foreach(c "\"" "`" "$")
        string(REPLACE "${c}" "\\\\${c}" GEMHOLD_EXEC "${GEMHOLD_EXEC}")
    endforeach()
    set(GEMHOLD_EXEC "\"${GEMHOLD_EXEC}\"")
endif()
set(GEMHOLD_DATA_FOLDER "${DATADIR}/")

file(MAKE_DIRECTORY "${GEMHOLD_STAGE}")
configure_file("${GEMHOLD_SOURCE}/gemhold.desktop.in" "${GEMHOLD_STAGE}/${GEMHOLD_APP_ID}.desktop" @ONLY)
configure_file("${GEMHOLD_SOURCE}/metainfo.xml.in" "${GEMHOLD_STAGE}/${GEMHOLD_APP_ID}.metainfo.xml" @ONLY)
configure_file("${GEMHOLD_SOURCE}/gemhold.6" "${GEMHOLD_STAGE}/gemhold.6" @ONLY)
set(man "${GEMHOLD_STAGE}/gemhold.6")
# Manual pages are kept compressed; -n leaves out the name and time, so the bytes repeat.
find_program(GEMHOLD_GZIP gzip)
if(GEMHOLD_GZIP)
    execute_process(COMMAND "${GEMHOLD_GZIP}" -9nc "${man}" OUTPUT_FILE "${man}.gz" RESULT_VARIABLE zipped)
    if(zipped EQUAL 0)
        set(man "${man}.gz")
    endif()
endif()

file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${GEMHOLD_SHARE}/applications" TYPE FILE
     FILES "${GEMHOLD_STAGE}/${GEMHOLD_APP_ID}.desktop")
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${GEMHOLD_SHARE}/metainfo" TYPE FILE
     FILES "${GEMHOLD_STAGE}/${GEMHOLD_APP_ID}.metainfo.xml")
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${GEMHOLD_MANDIR}/man6" TYPE FILE FILES "${man}")
