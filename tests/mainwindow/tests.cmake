schaubild_test(mainwindow_test GUI SOURCES ${CMAKE_CURRENT_LIST_DIR}/MainWindowTest.cpp)
add_test(NAME program_under_xvfb COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/xvfb_e2e.sh $<TARGET_FILE:schaubild>)
set_tests_properties(program_under_xvfb PROPERTIES TIMEOUT 120)
schaubild_test(print_examples_test GUI SOURCES ${CMAKE_CURRENT_LIST_DIR}/PrintExamplesTest.cpp)
