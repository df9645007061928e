# `cpack -G DEB` in the build folder makes gemhold_<version>_<arch>.deb from the install rules, laid out
# for /usr (the program in /usr/games, its data in /usr/share/games/gemhold). The library dependencies
# are read off the program by dpkg-shlibdeps (dpkg-dev).
set(CPACK_PACKAGE_NAME gemhold)
set(CPACK_PACKAGE_VENDOR "The Gemhold developers")
set(CPACK_PACKAGE_CONTACT "The Gemhold developers <gemhold@gemhold.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "tower-defence game")
set(CPACK_PACKAGE_DESCRIPTION
    "Enemies walk curved paths to your gate; build, upgrade and sell towers on fixed spots, cast spells, call
waves early for gold and collect gems to spend in the shop. Two episodes of twenty levels on three
difficulties.")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://gemhold.example/")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_PREFIX /usr)
# The install scripts see the real prefix (/usr) and the staging folder as DESTDIR, so the desktop
# entry names /usr/games/gemhold and not a path inside the build.
set(CPACK_SET_DESTDIR ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# SDL loads the GLX library at run time, so dpkg-shlibdeps cannot see it; a GLX driver (Mesa's, or a
# vendor's) gives the program its OpenGL 3.3 context.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libglx-mesa0 | libglx-vendor")
# The data is PNG and Ogg Vorbis: xz made it 0.1 % smaller than gzip at thirty times the time.
set(CPACK_DEBIAN_COMPRESSION_TYPE gzip)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CHECKSUM SHA256)
include(CPack)
