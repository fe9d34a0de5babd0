# tests of secant
schaubild_test(secant_text_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/SecantTextTest.cpp)
