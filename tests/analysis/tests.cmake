# tests of analysis
schaubild_test(special_points_test LABEL quick SOURCES ${CMAKE_CURRENT_LIST_DIR}/SpecialPointsTest.cpp)
schaubild_test(value_table_test LABEL quick SOURCES ${CMAKE_CURRENT_LIST_DIR}/ValueTableTest.cpp)
schaubild_test(analysis_window_test LABEL quick GUI SOURCES ${CMAKE_CURRENT_LIST_DIR}/AnalysisWindowTest.cpp TIMEOUT 120)
schaubild_test(table_print_test LABEL cupsd GUI SOURCES ${CMAKE_CURRENT_LIST_DIR}/TablePrintTest.cpp TIMEOUT 120)
# A driver for screenshots of the two windows, not run by ctest.
add_executable(analysis_shot ${CMAKE_CURRENT_LIST_DIR}/AnalysisShot.cpp)
target_include_directories(analysis_shot PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(analysis_shot PRIVATE schaubild_gui)
# Window places on three screens: plain 1024 x 768, and 150 % of 1920 x 1080 and 300 % of
# 3840 x 2160 (both a logical 1280 x 720).
schaubild_test(window_layout_test LABEL quick GUI SOURCES ${CMAKE_CURRENT_LIST_DIR}/WindowLayoutTest.cpp TIMEOUT 120)
foreach(screen 1920x1080-dpr1.5 3840x2160-dpr3)
  schaubild_command_test(window_layout_test_${screen} LABEL quick TIMEOUT 120 COMMAND window_layout_test)
  set_tests_properties(window_layout_test_${screen} PROPERTIES SKIP_RETURN_CODE 77 ENVIRONMENT
    "QT_QPA_PLATFORM=offscreen:configfile=${CMAKE_SOURCE_DIR}/tests/support/screens-${screen}.json;LC_ALL=C.UTF-8")
endforeach()
schaubild_test(intersections_test LABEL quick SOURCES ${CMAKE_CURRENT_LIST_DIR}/IntersectionsTest.cpp)
schaubild_test(integral_test LABEL quick SOURCES ${CMAKE_CURRENT_LIST_DIR}/IntegralTest.cpp)
schaubild_test(tangent_test LABEL quick SOURCES ${CMAKE_CURRENT_LIST_DIR}/TangentTest.cpp)
schaubild_test(family_test LABEL quick SOURCES ${CMAKE_CURRENT_LIST_DIR}/FamilyTest.cpp)
schaubild_test(locus_test LABEL quick SOURCES ${CMAKE_CURRENT_LIST_DIR}/LocusTest.cpp)
schaubild_test(cut_tangent_window_test LABEL quick GUI SOURCES ${CMAKE_CURRENT_LIST_DIR}/CutTangentWindowTest.cpp TIMEOUT 120)
# Both windows opened from the menu of the real program under Xvfb, driven by typed keys.
schaubild_command_test(cut_tangent_under_xvfb LABEL xvfb TIMEOUT 120
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/xvfb_cut_tangent.sh $<TARGET_FILE:schaubild>)
schaubild_test(parameter_window_test LABEL quick GUI SOURCES ${CMAKE_CURRENT_LIST_DIR}/ParameterWindowTest.cpp TIMEOUT 180)
schaubild_command_test(parameter_under_xvfb LABEL xvfb TIMEOUT 120
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/xvfb_parameter.sh $<TARGET_FILE:schaubild>)
schaubild_test(integral_window_test LABEL quick GUI SOURCES ${CMAKE_CURRENT_LIST_DIR}/IntegralWindowTest.cpp TIMEOUT 180)
schaubild_command_test(integral_under_xvfb LABEL xvfb TIMEOUT 120
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/xvfb_integral.sh $<TARGET_FILE:schaubild>)
schaubild_test(area_shading_test LABEL quick SOURCES ${CMAKE_CURRENT_LIST_DIR}/AreaShadingTest.cpp)
