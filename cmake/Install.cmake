# Installs the game and its tools under a prefix: programs in bin, content in share/korvalen (the game
# looks there, beside its own bin, before the source tree), and a menu entry with its icon.
include(GNUInstallDirs)

if(TARGET korvalen)
  install(TARGETS korvalen RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
if(TARGET korvalen-tools)
  install(TARGETS korvalen-tools RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(DIRECTORY ${CMAKE_SOURCE_DIR}/content/ DESTINATION ${CMAKE_INSTALL_DATADIR}/korvalen)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/korvalen.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/korvalen.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# cpack -G DEB: one package with both programs. Library dependencies are read from the binaries by
# dpkg-shlibdeps; the interface's font is read from a file at run time, so its package is named here.
# A GL driver is only needed for a window, so it is recommended, not required.
set(CPACK_PACKAGE_NAME korvalen)
set(CPACK_PACKAGE_VERSION 1.0.0)
set(CPACK_PACKAGE_VENDOR "Korvalen")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Grow a knife, topple and flip through zombies to the finish")
set(CPACK_PACKAGE_INSTALL_DIRECTORY korvalen)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Korvalen developers <korvalen@localhost>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
include(CPack)
