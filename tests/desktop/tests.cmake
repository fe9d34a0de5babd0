# Installing, the Debian package, Qt's German texts, and the picture on a high-resolution screen.
schaubild_test(german_texts_test LABEL quick GUI SOURCES ${CMAKE_CURRENT_LIST_DIR}/GermanTextsTest.cpp)
schaubild_test(high_resolution_test LABEL quick GUI SOURCES ${CMAKE_CURRENT_LIST_DIR}/HighResolutionTest.cpp)
set_tests_properties(high_resolution_test PROPERTIES ENVIRONMENT
  "QT_QPA_PLATFORM=offscreen:configfile=${CMAKE_CURRENT_LIST_DIR}/../support/screens-1024x768-dpr2.json;LC_ALL=C.UTF-8")
schaubild_command_test(install_into_destdir LABEL package TIMEOUT 60
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/install_check.sh ${CMAKE_BINARY_DIR} ${SCHAUBILD_APP_ID})
schaubild_command_test(debian_package_under_xvfb LABEL package xvfb TIMEOUT 180
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/deb_package.sh ${CMAKE_BINARY_DIR})
# Both run the build folder's install step, which writes one record there.
set_tests_properties(install_into_destdir debian_package_under_xvfb PROPERTIES RESOURCE_LOCK schaubild_install_record)
