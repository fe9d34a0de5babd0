# tests of analysis
schaubild_test(special_points_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/SpecialPointsTest.cpp)
schaubild_test(value_table_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/ValueTableTest.cpp)
schaubild_test(analysis_window_test GUI SOURCES ${CMAKE_CURRENT_LIST_DIR}/AnalysisWindowTest.cpp TIMEOUT 120)
