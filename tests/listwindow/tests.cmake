# tests of listwindow
schaubild_test(listfile_codec_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/ListFileTest.cpp TIMEOUT 60)
