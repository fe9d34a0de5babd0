# Saving the graph as PNG, SVG and PDF.
add_executable(save_bench ${CMAKE_CURRENT_LIST_DIR}/save_bench.cpp)
target_include_directories(save_bench PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(save_bench PRIVATE schaubild_gui benchmark::benchmark)
target_compile_definitions(save_bench PRIVATE
  SCREENS_1024="${CMAKE_SOURCE_DIR}/tests/support/screens-1024x768.json")
