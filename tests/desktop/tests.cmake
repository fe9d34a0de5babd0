# Installing, the Debian package, Qt's German texts, and the picture on a high-resolution screen.
schaubild_test(german_texts_test LABEL quick GUI SOURCES ${CMAKE_CURRENT_LIST_DIR}/GermanTextsTest.cpp)
# Under an English locale, where Qt's formats would be English.
set_tests_properties(german_texts_test PROPERTIES ENVIRONMENT
  "QT_QPA_PLATFORM=offscreen:configfile=${SCHAUBILD_SCREENS};LC_ALL=en_US.UTF-8")
schaubild_test(high_resolution_test LABEL quick GUI SOURCES ${CMAKE_CURRENT_LIST_DIR}/HighResolutionTest.cpp)
set_tests_properties(high_resolution_test PROPERTIES ENVIRONMENT
  "QT_QPA_PLATFORM=offscreen:configfile=${CMAKE_CURRENT_LIST_DIR}/../support/screens-1024x768-dpr2.json;LC_ALL=C.UTF-8")
schaubild_command_test(install_into_destdir LABEL package TIMEOUT 60
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/install_check.sh ${CMAKE_BINARY_DIR} ${SCHAUBILD_APP_ID})
schaubild_command_test(debian_package_under_xvfb LABEL package xvfb TIMEOUT 180
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/deb_package.sh ${CMAKE_BINARY_DIR})
schaubild_command_test(debian_package_lint LABEL package TIMEOUT 300
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/package_lint.sh ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR} ${PROJECT_VERSION})
schaubild_command_test(packager_variables LABEL package TIMEOUT 120
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/packager_variables.sh ${CMAKE_SOURCE_DIR})
schaubild_command_test(command_line LABEL quick
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/command_line.sh $<TARGET_FILE:schaubild> ${SCHAUBILD_VERSION})
# They run the build folder's install step, which writes one record there.
set_tests_properties(install_into_destdir debian_package_under_xvfb debian_package_lint
  PROPERTIES RESOURCE_LOCK schaubild_install_record)
