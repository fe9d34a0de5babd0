# tests of analysis
schaubild_test(special_points_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/SpecialPointsTest.cpp)
schaubild_test(value_table_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/ValueTableTest.cpp)
schaubild_test(analysis_window_test GUI SOURCES ${CMAKE_CURRENT_LIST_DIR}/AnalysisWindowTest.cpp TIMEOUT 120)
schaubild_test(table_print_test GUI SOURCES ${CMAKE_CURRENT_LIST_DIR}/TablePrintTest.cpp TIMEOUT 120)
set_tests_properties(table_print_test PROPERTIES SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
# A driver for screenshots of the two windows, not run by ctest.
add_executable(analysis_shot ${CMAKE_CURRENT_LIST_DIR}/AnalysisShot.cpp)
target_include_directories(analysis_shot PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(analysis_shot PRIVATE schaubild_gui)
schaubild_test(intersections_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/IntersectionsTest.cpp)
schaubild_test(integral_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/IntegralTest.cpp)
schaubild_test(tangent_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/TangentTest.cpp)
