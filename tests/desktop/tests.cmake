# Installing, the Debian package, Qt's German texts, and the picture on a high-resolution screen.
schaubild_test(german_texts_test GUI SOURCES ${CMAKE_CURRENT_LIST_DIR}/GermanTextsTest.cpp)
