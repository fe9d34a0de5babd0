schaubild_test(mainwindow_test LABEL quick GUI SOURCES ${CMAKE_CURRENT_LIST_DIR}/MainWindowTest.cpp)
schaubild_test(message_box_test LABEL quick GUI SOURCES ${CMAKE_CURRENT_LIST_DIR}/MessageBoxTest.cpp)
schaubild_command_test(program_under_xvfb LABEL xvfb TIMEOUT 120
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/xvfb_e2e.sh $<TARGET_FILE:schaubild>)
# Without root for its own mounts it skips.
schaubild_command_test(list_file_installed_under_xvfb LABEL xvfb SKIPS TIMEOUT 120
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/xvfb_listfile.sh $<TARGET_FILE:schaubild>)
schaubild_test(print_examples_test LABEL quick GUI SOURCES ${CMAKE_CURRENT_LIST_DIR}/PrintExamplesTest.cpp)
schaubild_test(graph_print_spooler_test LABEL cupsd GUI SOURCES ${CMAKE_CURRENT_LIST_DIR}/GraphPrintSpoolerTest.cpp TIMEOUT 120)
schaubild_test(save_graph_test LABEL quick GUI SOURCES ${CMAKE_CURRENT_LIST_DIR}/SaveGraphTest.cpp LIBS Qt6::Svg)
# The saved PNG against the clipboard copy on a screen of scale 2 as well.
schaubild_command_test(save_graph_png_scale2 LABEL quick SKIPS TIMEOUT 120
  COMMAND save_graph_test --gtest_filter=SaveGraph.PngIsTheClipboardPictureAndNothingElseChanges)
set_tests_properties(save_graph_png_scale2 PROPERTIES ENVIRONMENT
  "QT_QPA_PLATFORM=offscreen:configfile=${CMAKE_CURRENT_LIST_DIR}/../support/screens-1024x768-dpr2.json;LC_ALL=C.UTF-8")
# Makes the printed page of the README, not run by ctest.
add_executable(printed_page ${CMAKE_CURRENT_LIST_DIR}/PrintedPage.cpp)
target_include_directories(printed_page PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(printed_page PRIVATE schaubild_gui)
# The focus under a real window manager (openbox): a title-bar click gives the keys to that window.
schaubild_command_test(focus_under_window_manager LABEL xvfb TIMEOUT 120
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/xvfb_focus_wm.sh $<TARGET_FILE:schaubild>)
# Screen, paper, clipboard and saved files on a fixed set of pictures against reference data,
# on a screen of scale 1 and of scale 2.
schaubild_test(output_reference_test LABEL quick GUI SOURCES ${CMAKE_CURRENT_LIST_DIR}/OutputReferenceTest.cpp TIMEOUT 300)
target_compile_definitions(output_reference_test PRIVATE SCHAUBILD_REFERENCE_DIR="${CMAKE_CURRENT_LIST_DIR}/reference")
schaubild_command_test(output_reference_scale2 LABEL quick TIMEOUT 300 COMMAND output_reference_test)
set_tests_properties(output_reference_scale2 PROPERTIES SKIP_RETURN_CODE 77 ENVIRONMENT
  "QT_QPA_PLATFORM=offscreen:configfile=${CMAKE_CURRENT_LIST_DIR}/../support/screens-1024x768-dpr2.json;LC_ALL=C.UTF-8")
# Makes the saved pictures of the README, not run by ctest.
add_executable(saved_pictures ${CMAKE_CURRENT_LIST_DIR}/SavedPictures.cpp)
target_include_directories(saved_pictures PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(saved_pictures PRIVATE schaubild_gui)
