# tests of secant
schaubild_test(secant_text_test LABEL quick SOURCES ${CMAKE_CURRENT_LIST_DIR}/SecantTextTest.cpp)
schaubild_test(secant_window_test LABEL quick GUI SOURCES ${CMAKE_CURRENT_LIST_DIR}/SecantWindowTest.cpp)
# A driver for screenshots of a run, not run by ctest.
add_executable(secant_shot ${CMAKE_CURRENT_LIST_DIR}/SecantShot.cpp)
target_include_directories(secant_shot PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(secant_shot PRIVATE schaubild_gui)
