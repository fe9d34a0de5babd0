# Installing, the Debian package, Qt's German texts, and the picture on a high-resolution screen.
schaubild_test(german_texts_test GUI SOURCES ${CMAKE_CURRENT_LIST_DIR}/GermanTextsTest.cpp)
schaubild_test(high_resolution_test GUI SOURCES ${CMAKE_CURRENT_LIST_DIR}/HighResolutionTest.cpp)
set_tests_properties(high_resolution_test PROPERTIES ENVIRONMENT
  "QT_QPA_PLATFORM=offscreen:configfile=${CMAKE_CURRENT_LIST_DIR}/../support/screens-1024x768-dpr2.json;LC_ALL=C.UTF-8")
