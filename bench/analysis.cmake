# FindSpecialPoints over the default range at 1920 pixels, for the built-in examples' terms.
add_executable(bench_special_points ${CMAKE_CURRENT_LIST_DIR}/special_points.cpp)
target_include_directories(bench_special_points PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(bench_special_points PRIVATE schaubild_core benchmark::benchmark)
# Intersections, integral and tangent for the built-in examples' terms.
add_executable(bench_tools ${CMAKE_CURRENT_LIST_DIR}/tools.cpp)
target_include_directories(bench_tools PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(bench_tools PRIVATE schaubild_core benchmark::benchmark)
# The locus of a family's special points at 200 parameter values.
add_executable(bench_locus ${CMAKE_CURRENT_LIST_DIR}/locus.cpp)
target_include_directories(bench_locus PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(bench_locus PRIVATE schaubild_core benchmark::benchmark)
