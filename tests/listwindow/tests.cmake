# tests of listwindow
schaubild_test(listfile_codec_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/ListFileTest.cpp TIMEOUT 60)
schaubild_test(rawprint_spooler_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/RawPrintTest.cpp
               LIBS schaubild_rawprint TIMEOUT 120)
# Without root or CUPS the spooler tests skip; show that as skipped, not passed.
set_tests_properties(rawprint_spooler_test PROPERTIES SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
schaubild_test(listwindow_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/ListWindowTest.cpp GUI TIMEOUT 120)
schaubild_test(listwindow_print_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/ListPrintTest.cpp GUI TIMEOUT 120)
set_tests_properties(listwindow_print_test PROPERTIES SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
