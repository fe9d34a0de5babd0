# The list window with the largest list it takes, and the term box with a long plot list.
add_executable(list_bench ${CMAKE_CURRENT_LIST_DIR}/list_bench.cpp)
target_include_directories(list_bench PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(list_bench PRIVATE schaubild_gui benchmark::benchmark)
target_compile_definitions(list_bench PRIVATE
  SCREENS_1920="${CMAKE_CURRENT_LIST_DIR}/screens-1920x1080.json")
