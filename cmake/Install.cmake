# Installation and the Debian package (cpack -G DEB).
include(GNUInstallDirs)

install(TARGETS soratobi_app soratobi_cli soratobi_render RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The sound module, loaded by the program when a sound first plays; it looks
# for it in the same folder seen from its own (SORATOBI_MODULE_DIR_FROM_BIN).
install(TARGETS soratobi_sound_sdl LIBRARY DESTINATION ${SORATOBI_MODULE_INSTALL_DIR})
# The GTFS-JP import module, loaded by the options dialog when the import is
# first opened, found the same way.
install(TARGETS soratobi_gtfs_import LIBRARY DESTINATION ${SORATOBI_MODULE_INSTALL_DIR})
# The server for browsers and phones, loaded at its first start.
install(TARGETS soratobi_remote_server LIBRARY DESTINATION ${SORATOBI_MODULE_INSTALL_DIR})
# The bundled sample data (route fare files built from CSV, announcements,
# chimes, the sample feed, ticket plug-ins, the first-run settings), found by
# the program under share/soratobi. Only these folders of build/data (the
# rest of it is the build's own), and in them only files of the kinds we ship:
# a log or settings file left there by a run of the program stays behind.
install(DIRECTORY ${CMAKE_BINARY_DIR}/data/sample ${CMAKE_BINARY_DIR}/data/plugins
  ${CMAKE_BINARY_DIR}/data/first-run DESTINATION ${CMAKE_INSTALL_DATADIR}/soratobi
  FILES_MATCHING PATTERN "*.hy3" PATTERN "*.csv" PATTERN "*.wav" PATTERN "*.mid"
  PATTERN "*.txt" PATTERN "*.zip" PATTERN "*.md" PATTERN "*.4SP" PATTERN "*.json")
install(FILES ${PROJECT_SOURCE_DIR}/data/desktop/io.github.soratobi.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/data/desktop/io.github.soratobi.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/data/desktop/io.github.soratobi.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The manual pages and the changelog, compressed as Debian keeps them
# (gzip -9n: no name or time stamp, so the package is reproducible).
file(STRINGS ${PROJECT_SOURCE_DIR}/data/debian/changelog changelog_head LIMIT_COUNT 1)
if(NOT changelog_head MATCHES "^soratobi \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "data/debian/changelog does not begin with version ${PROJECT_VERSION}: "
    "add an entry for it")
endif()
set(docs_out ${CMAKE_BINARY_DIR}/doc)
# The manual pages carry the version.
foreach(page 472.1 soratobi-cli.1 soratobi-render.1)
  configure_file(${PROJECT_SOURCE_DIR}/data/man/${page} ${docs_out}/${page} @ONLY)
endforeach()
configure_file(${PROJECT_SOURCE_DIR}/data/debian/changelog ${docs_out}/changelog COPYONLY)
set(compressed)
foreach(name 472.1 soratobi-cli.1 soratobi-render.1 changelog)
  add_custom_command(OUTPUT ${docs_out}/${name}.gz
    COMMAND gzip -9n -c ${docs_out}/${name} > ${docs_out}/${name}.gz
    DEPENDS ${docs_out}/${name})
  list(APPEND compressed ${docs_out}/${name}.gz)
endforeach()
add_custom_target(compressed_docs ALL DEPENDS ${compressed})
install(FILES ${docs_out}/472.1.gz ${docs_out}/soratobi-cli.1.gz ${docs_out}/soratobi-render.1.gz
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${docs_out}/changelog.gz ${PROJECT_SOURCE_DIR}/data/debian/copyright
  DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${PROJECT_SOURCE_DIR}/data/debian/lintian-overrides
  DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME soratobi)

set(SORATOBI_MAINTAINER "soratobi maintainers <maintainers@soratobi.invalid>" CACHE STRING
  "The Maintainer field of the Debian package")
set(CPACK_PACKAGE_NAME soratobi)
set(CPACK_PACKAGE_VENDOR "soratobi developers")
set(CPACK_PACKAGE_CONTACT "${SORATOBI_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "fare display board simulator of a Japanese route bus")
set(CPACK_PACKAGE_DESCRIPTION [=[
Soratobi shows the fare display board of a Japanese route bus: forty fare
cells under the numbered-ticket labels, a vertical dot-matrix stop name that
scrolls long names, and a backlit panel picture. It is driven from a
simulated driver's control panel: enter a route and a section, press Reset
and step from stop to stop with chimes, spoken announcements (Open JTalk)
and a numbered-ticket preview.
.
It reads the route fare files (.hy3), announcement files (tp.csv) and
settings files (.in4) of the older Windows tool byte for byte, and comes
with sample routes, chimes and ticket plug-ins. The command-line tool
soratobi-cli builds route fare files from spreadsheets (CSV) and prints
every file as JSON; soratobi-render plays a trip script on the board
without a display and writes it as a video (through FFmpeg) or as PNG
frames with the sound track.]=])
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Stripped binaries. (CPack's own -dbgsym package is no help: CMake 3.25
# writes its md5sums with the build machine's paths.)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Libraries come from dpkg-shlibdeps; the data packages the program opens at
# run time are named here (the same ones scripts/setup installs). The X
# bitmap font of the stop names is recommended, as Debian asks of X fonts.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "fonts-unifont, fonts-noto-cjk, qt6-translations-l10n, timgm6mb-soundfont, xdg-utils, open-jtalk, open-jtalk-mecab-naist-jdic")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xfonts-shinonome, hts-voice-nitech-jp-atr503-m001, ffmpeg")
include(CPack)
