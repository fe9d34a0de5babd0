# tests of listwindow
schaubild_test(listfile_codec_test LABEL quick SOURCES ${CMAKE_CURRENT_LIST_DIR}/ListFileTest.cpp TIMEOUT 60
               ARGS --gtest_filter=-ListFileOnOwnMounts.*)
# The cases on file systems of their own run apart: without root they skip, all of them.
schaubild_command_test(listfile_own_mounts_test LABEL quick SKIPS TIMEOUT 60
  COMMAND listfile_codec_test --gtest_filter=ListFileOnOwnMounts.*)
schaubild_test(rawprint_spooler_test LABEL cupsd SOURCES ${CMAKE_CURRENT_LIST_DIR}/RawPrintTest.cpp
               LIBS schaubild_rawprint TIMEOUT 120)
schaubild_test(listwindow_test LABEL quick SOURCES ${CMAKE_CURRENT_LIST_DIR}/ListWindowTest.cpp GUI TIMEOUT 120)
schaubild_test(listwindow_print_test LABEL cupsd SOURCES ${CMAKE_CURRENT_LIST_DIR}/ListPrintTest.cpp GUI TIMEOUT 120)
