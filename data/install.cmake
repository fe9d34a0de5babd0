# Installing: the program, its desktop entry, icons and AppStream metadata, and a Debian package.
include(GNUInstallDirs)

set(SCHAUBILD_APP_ID de.schaubild.Schaubild)

# What only a packager knows. Left empty, the package and the metadata leave it out.
set(SCHAUBILD_MAINTAINER "" CACHE STRING
  "Maintainer of the package, \"Name <address>\" (the Debian package's Maintainer field and changelog)")
set(SCHAUBILD_HOMEPAGE "" CACHE STRING "The project's homepage (package and AppStream metadata)")
set(SCHAUBILD_SCREENSHOT_URL "" CACHE STRING
  "Folder URL under which docs/graph.png, docs/secant.png and docs/example-list.png are published")

include(${CMAKE_CURRENT_LIST_DIR}/version.cmake)
schaubild_version(${CMAKE_SOURCE_DIR} ${PROJECT_VERSION} HEAD SCHAUBILD_VERSION SCHAUBILD_COMMIT_DATE)
# A new commit or checkout gives a new version.
execute_process(COMMAND git -C ${CMAKE_SOURCE_DIR} rev-parse --absolute-git-dir
  OUTPUT_VARIABLE git_dir RESULT_VARIABLE git_rc ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
if(git_rc EQUAL 0 AND EXISTS ${git_dir}/logs/HEAD)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${git_dir}/logs/HEAD)
endif()
target_compile_definitions(schaubild PRIVATE SCHAUBILD_VERSION="${SCHAUBILD_VERSION}")
set(SCHAUBILD_ICON_SVG ${CMAKE_SOURCE_DIR}/data/${SCHAUBILD_APP_ID}.svg)

# The PNG sizes are rendered at build time: from 48 px up from the one drawing, the small sizes
# from drawings of their own (data/icons/<size>.svg), which stay legible on light and dark panels.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(SCHAUBILD_ICON_SIZES 16 22 24 32 48 64 128 256)
set(SCHAUBILD_ICON_PNGS)
foreach(size ${SCHAUBILD_ICON_SIZES})
  set(svg ${SCHAUBILD_ICON_SVG})
  if(EXISTS ${CMAKE_SOURCE_DIR}/data/icons/${size}.svg)
    set(svg ${CMAKE_SOURCE_DIR}/data/icons/${size}.svg)
  endif()
  set(png ${CMAKE_BINARY_DIR}/icons/${size}x${size}/${SCHAUBILD_APP_ID}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${size}x${size}
    COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${svg}
    DEPENDS ${svg}
    VERBATIM)
  list(APPEND SCHAUBILD_ICON_PNGS ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
# The windows carry the same icon, also when run from the build folder.
qt_add_resources(schaubild schaubild_icons PREFIX /icons BASE ${CMAKE_BINARY_DIR}/icons
  FILES ${SCHAUBILD_ICON_PNGS})
target_compile_definitions(schaubild PRIVATE SCHAUBILD_APP_ID="${SCHAUBILD_APP_ID}")

set(SCHAUBILD_METAINFO_URL "")
if(SCHAUBILD_HOMEPAGE)
  set(SCHAUBILD_METAINFO_URL "  <url type=\"homepage\">${SCHAUBILD_HOMEPAGE}</url>\n")
endif()
set(SCHAUBILD_METAINFO_SCREENSHOTS "")
if(SCHAUBILD_SCREENSHOT_URL)
  string(REGEX REPLACE "/+$" "" shots "${SCHAUBILD_SCREENSHOT_URL}")
  set(SCHAUBILD_METAINFO_SCREENSHOTS "  <screenshots>
    <screenshot type=\"default\">
      <caption>Das Eingabefenster über dem Schaubild von 1/3*x^3-3*x mit seiner Ableitung</caption>
      <image>${shots}/graph.png</image>
    </screenshot>
    <screenshot>
      <caption>Das Sekantenverfahren nach einem Schritt, mit Lupe</caption>
      <image>${shots}/secant.png</image>
    </screenshot>
    <screenshot>
      <caption>Das Beispiel einer Liste von Termen, Punkten und Strecken</caption>
      <image>${shots}/example-list.png</image>
    </screenshot>
  </screenshots>
")
endif()
configure_file(${CMAKE_SOURCE_DIR}/data/${SCHAUBILD_APP_ID}.metainfo.xml.in
  ${CMAKE_BINARY_DIR}/${SCHAUBILD_APP_ID}.metainfo.xml @ONLY)

# The man page and the package's changelog are installed compressed, as Debian has them.
configure_file(${CMAKE_SOURCE_DIR}/data/schaubild.1 ${CMAKE_BINARY_DIR}/doc/schaubild.1 @ONLY)
# The maintainer's name stands in the changelog; without one, the project's.
set(changelog_signer "${SCHAUBILD_MAINTAINER}")
if(NOT changelog_signer)
  set(changelog_signer "Schaubild-Entwickler")
endif()
if(SCHAUBILD_COMMIT_DATE)
  set(changelog_date "${SCHAUBILD_COMMIT_DATE}")
  set(changelog_text "Build from the source after release ${PROJECT_VERSION}; the version names the commit.")
else()
  execute_process(COMMAND date -u -R -d ${SCHAUBILD_RELEASE_DATE}
    OUTPUT_VARIABLE changelog_date OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(changelog_text "Release ${PROJECT_VERSION}.")
endif()
file(WRITE ${CMAKE_BINARY_DIR}/doc/changelog.new
"schaubild (${SCHAUBILD_VERSION}) unstable; urgency=medium

  * ${changelog_text}

 -- ${changelog_signer}  ${changelog_date}
")
file(COPY_FILE ${CMAKE_BINARY_DIR}/doc/changelog.new ${CMAKE_BINARY_DIR}/doc/changelog ONLY_IF_DIFFERENT)
set(copyright_source "")
if(SCHAUBILD_HOMEPAGE)
  set(copyright_source "Source: ${SCHAUBILD_HOMEPAGE}\n")
endif()
configure_file(${CMAKE_SOURCE_DIR}/data/copyright.in ${CMAKE_BINARY_DIR}/doc/copyright @ONLY)
foreach(doc doc/schaubild.1 doc/changelog)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${doc}.gz
    COMMAND gzip -9nkf ${CMAKE_BINARY_DIR}/${doc}
    DEPENDS ${CMAKE_BINARY_DIR}/${doc}
    VERBATIM)
endforeach()
add_custom_target(schaubild_docs ALL
  DEPENDS ${CMAKE_BINARY_DIR}/doc/schaubild.1.gz ${CMAKE_BINARY_DIR}/doc/changelog.gz)
add_dependencies(schaubild schaubild_docs)

install(TARGETS schaubild RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/data/${SCHAUBILD_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/${SCHAUBILD_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${SCHAUBILD_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_BINARY_DIR}/doc/schaubild.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_BINARY_DIR}/doc/copyright ${CMAKE_BINARY_DIR}/doc/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DOCDIR})

# Packing needs only the program: without this, cpack would first build every test and benchmark.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME schaubild)
set(CPACK_PACKAGE_VENDOR Schaubild)
set(CPACK_PACKAGE_VERSION ${SCHAUBILD_VERSION})
# dpkg needs a maintainer; without one the package names the project and no address.
if(SCHAUBILD_MAINTAINER)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${SCHAUBILD_MAINTAINER}")
else()
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Schaubild-Entwickler")
endif()
if(SCHAUBILD_HOMEPAGE)
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${SCHAUBILD_HOMEPAGE}")
endif()
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Funktionsplotter für den Mathematikunterricht")
set(CPACK_PACKAGE_DESCRIPTION "Schaubild zeichnet Funktionen, ihre Ableitungen und Listen von Termen in ein
Koordinatensystem, führt das Sekantenverfahren und die Regula falsi Schritt
für Schritt vor, druckt das Schaubild und kopiert Ausschnitte in die
Zwischenablage.")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the libraries do not name: the fonts the picture is drawn with and Qt's German texts.
# (Qt's X11 display plugin comes with libqt6gui6.)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, fonts-dejavu-core, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
