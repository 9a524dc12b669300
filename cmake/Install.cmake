# `cmake --install <build> --prefix P`: the program in P/bin, its data in P/share/mechashift/,
# where the program looks for it (share/mechashift/ above its own folder). `cpack -G DEB` in the
# build folder makes a Debian package of the same tree (README, "Install").
set(MECHASHIFT_DATA_DIR ${CMAKE_INSTALL_DATADIR}/mechashift)
# The generators of data files (tools/make_*.py) stay in the source tree.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/scenes ${CMAKE_SOURCE_DIR}/config ${CMAKE_SOURCE_DIR}/assets
        DESTINATION ${MECHASHIFT_DATA_DIR} PATTERN "*.py" EXCLUDE)

set(CPACK_PACKAGE_NAME mechashift)
set(CPACK_PACKAGE_VENDOR "Mechashift")
set(CPACK_PACKAGE_CONTACT "Mechashift developers <dev@mechashift.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Transforming-robot action game")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # mechashift_<version>_<arch>.deb
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The runtime libraries the program links, as dpkg-shlibdeps reads them off the binary: the
# library packages (libbullet3.24, libsqlite3-0, libsdl2-2.0-0...), never their -dev packages.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window needs an OpenGL driver (SDL loads it when a window opens) and a font for its text;
# without them the program still plays headless and says why there is no window.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1, libgl1-mesa-dri, fonts-dejavu-core")
# Only the program and its data: the tests and benchmarks are not installed.
include(CPack)
