# Installing: the program, its desktop entry, icons and AppStream metadata, and a Debian package.
include(GNUInstallDirs)

set(SCHAUBILD_APP_ID de.schaubild.Schaubild)
set(SCHAUBILD_ICON_SVG ${CMAKE_SOURCE_DIR}/data/${SCHAUBILD_APP_ID}.svg)

# The PNG sizes are rendered from the SVG at build time, so the drawing has one source.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(SCHAUBILD_ICON_PNGS)
foreach(size 48 64 128 256)
  set(png ${CMAKE_BINARY_DIR}/icons/${size}x${size}/${SCHAUBILD_APP_ID}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
    COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${SCHAUBILD_ICON_SVG}
    DEPENDS ${SCHAUBILD_ICON_SVG}
    VERBATIM)
  list(APPEND SCHAUBILD_ICON_PNGS ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
# The windows carry the same icon, also when run from the build folder.
qt_add_resources(schaubild schaubild_icons PREFIX /icons BASE ${CMAKE_BINARY_DIR}/icons
  FILES ${SCHAUBILD_ICON_PNGS})
target_compile_definitions(schaubild PRIVATE SCHAUBILD_APP_ID="${SCHAUBILD_APP_ID}")

configure_file(${CMAKE_SOURCE_DIR}/data/${SCHAUBILD_APP_ID}.metainfo.xml.in
  ${CMAKE_BINARY_DIR}/${SCHAUBILD_APP_ID}.metainfo.xml @ONLY)

install(TARGETS schaubild RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/data/${SCHAUBILD_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/${SCHAUBILD_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${SCHAUBILD_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# Packing needs only the program: without this, cpack would first build every test and benchmark.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME schaubild)
set(CPACK_PACKAGE_VENDOR Schaubild)
set(CPACK_PACKAGE_CONTACT "Schaubild-Entwickler <root@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Funktionsplotter für den Mathematikunterricht")
set(CPACK_PACKAGE_DESCRIPTION
  "Schaubild zeichnet Funktionen, ihre Ableitungen und Listen von Termen in ein Koordinatensystem,\nführt das Sekantenverfahren und die Regula falsi Schritt für Schritt vor, druckt das Schaubild\nund kopiert Ausschnitte in die Zwischenablage.")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the libraries do not name: the fonts the picture is drawn with, Qt's display plugins and
# Qt's German texts.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, fonts-dejavu-core, qt6-qpa-plugins, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
