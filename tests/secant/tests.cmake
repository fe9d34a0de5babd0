# tests of secant
schaubild_test(secant_text_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/SecantTextTest.cpp)
schaubild_test(secant_window_test GUI SOURCES ${CMAKE_CURRENT_LIST_DIR}/SecantWindowTest.cpp)
