# Installation and the Debian package (cpack -G DEB).
include(GNUInstallDirs)

install(TARGETS soratobi_app soratobi_cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The sound module, loaded by the program when a sound first plays; it looks
# for it in the same folder seen from its own (SORATOBI_MODULE_DIR_FROM_BIN).
install(TARGETS soratobi_sound_sdl LIBRARY DESTINATION ${SORATOBI_MODULE_INSTALL_DIR})
# The bundled sample data (route fare files built from CSV, announcements,
# chimes, ticket plug-ins), found by the program under share/soratobi.
install(DIRECTORY ${CMAKE_BINARY_DIR}/data/ DESTINATION ${CMAKE_INSTALL_DATADIR}/soratobi
  PATTERN "CMakeFiles" EXCLUDE PATTERN "cmake_install.cmake" EXCLUDE PATTERN "Makefile" EXCLUDE
  PATTERN "*.ninja" EXCLUDE)
install(FILES ${PROJECT_SOURCE_DIR}/data/desktop/io.github.soratobi.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/data/desktop/io.github.soratobi.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/data/desktop/io.github.soratobi.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

set(CPACK_PACKAGE_NAME soratobi)
set(CPACK_PACKAGE_VENDOR "soratobi developers")
set(CPACK_PACKAGE_CONTACT "soratobi developers <soratobi@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Fare display board simulator of a Japanese route bus")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Libraries come from dpkg-shlibdeps; the data packages the program opens at
# run time are named here (the same ones scripts/setup installs).
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "xfonts-shinonome, fonts-unifont, fonts-noto-cjk, qt6-translations-l10n, timgm6mb-soundfont, xdg-utils, open-jtalk, open-jtalk-mecab-naist-jdic")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "hts-voice-nitech-jp-atr503-m001")
include(CPack)
