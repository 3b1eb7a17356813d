# cpack -G DEB in a build folder makes kelvane_<version>_<arch>.deb from the install rules:
# the window, kelvane-sort, its manual page, the desktop entry and the icon, under /usr.
set(CPACK_PACKAGE_NAME kelvane)
# All four parts, as the version record and About give them.
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Kelvane developers")
set(CPACK_PACKAGE_CONTACT "Kelvane developers <https://github.com/kelvane/kelvane/issues>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "puts the code units of Object Pascal units in order")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://github.com/kelvane/kelvane")
if(NOT WIN32)
    set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
endif()
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
# CPack puts the summary above it as the package's one-line description.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Kelvane sorts the implementation section of an Object Pascal unit (Delphi,
Free Pascal, Lazarus): it finds the code units by plain text rules, orders
them by object, kind and name, and writes the sorted copy beside the input,
but only when a check proves that it holds exactly the input's lines.
.
This package holds the Kelvane window and kelvane-sort, its command-line
companion for many files at once, CI checks, diffs and editor filters.")
# The libraries the programs link are found from the programs themselves (dpkg-shlibdeps,
# from dpkg-dev), so the dependencies follow whatever Qt and C++ library they were built with.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

# cpack -G ZIP in the Windows build makes kelvane-sort-<version>-win64.zip: kelvane-sort.exe,
# the window Kelvane.exe and the README in one folder. The programs need no DLL beyond
# Windows' own (they link the compiler's runtime statically), so unpacking it is the whole
# installation.
if(WIN32)
    set(CPACK_GENERATOR ZIP)
    set(CPACK_PACKAGE_FILE_NAME kelvane-sort-${PROJECT_VERSION}-win64)
    install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION .)
endif()

include(CPack)
