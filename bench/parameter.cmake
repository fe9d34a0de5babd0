# One frame of the parameter slider: a seven-line list with a parameter drawn at 1920 x 1080
# and the special points of its first line, at a new value each time.
add_executable(bench_parameter_frame ${CMAKE_CURRENT_LIST_DIR}/parameter_frame.cpp ${CMAKE_CURRENT_LIST_DIR}/offscreen_main.cpp)
target_include_directories(bench_parameter_frame PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(bench_parameter_frame PRIVATE schaubild_gui benchmark::benchmark)
