# Where `cmake --install` puts the game. Under /usr and /usr/local the layout of Debian's games policy:
# the program in games/, its data in share/games/gemhold/. Under any other prefix, such as ~/.local,
# the program goes to bin/ (on the player's PATH) and the data to share/gemhold/. Both can be set.
# The program finds its data through the path from its own folder to the data folder, so an installed
# tree can be moved as a whole (a package's staging root, a scratch root in a test).
include(GNUInstallDirs)
if(CMAKE_INSTALL_PREFIX MATCHES "^/usr(/local)?/?$")
    set(gemhold_default_bindir games)
    set(gemhold_default_datadir share/games/gemhold)
else()
    set(gemhold_default_bindir ${CMAKE_INSTALL_BINDIR})
    set(gemhold_default_datadir ${CMAKE_INSTALL_DATADIR}/gemhold)
endif()
if(NOT DEFINED GEMHOLD_INSTALL_BINDIR)
    set(GEMHOLD_INSTALL_BINDIR ${gemhold_default_bindir})
endif()
if(NOT DEFINED GEMHOLD_INSTALL_DATADIR)
    set(GEMHOLD_INSTALL_DATADIR ${gemhold_default_datadir})
endif()
if(NOT DEFINED GEMHOLD_INSTALL_DOCDIR)
    set(GEMHOLD_INSTALL_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/gemhold)
endif()
option(GEMHOLD_INSTALL_PACK "Install the pack archive data.dat instead of the loose td/ folder" OFF)

set(gemhold_bin_abs ${GEMHOLD_INSTALL_BINDIR})
if(NOT IS_ABSOLUTE ${gemhold_bin_abs})
    set(gemhold_bin_abs ${CMAKE_INSTALL_PREFIX}/${gemhold_bin_abs})
endif()
set(gemhold_data_abs ${GEMHOLD_INSTALL_DATADIR})
if(NOT IS_ABSOLUTE ${gemhold_data_abs})
    set(gemhold_data_abs ${CMAKE_INSTALL_PREFIX}/${gemhold_data_abs})
endif()
if(IS_ABSOLUTE ${GEMHOLD_INSTALL_DATADIR})
    set(GEMHOLD_INSTALLED_DATA ${GEMHOLD_INSTALL_DATADIR})
else()
    file(RELATIVE_PATH GEMHOLD_INSTALLED_DATA ${gemhold_bin_abs} ${gemhold_data_abs})
endif()

# The application icon's sizes, drawn by the content pipeline (Content/Extras) into build/icons/.
set(GEMHOLD_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
set(GEMHOLD_ICON_SIZES 16 22 24 32 48 64 128 256 512)

# Version and install paths for the program's own code; rewritten only when they change.
configure_file(${CMAKE_CURRENT_LIST_DIR}/BuildInfo.h.in ${CMAKE_BINARY_DIR}/generated/BuildInfo.h @ONLY)
