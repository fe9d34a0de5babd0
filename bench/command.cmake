# The whole drawing command as the user triggers it, and the start-up until the main window shows.
add_executable(command_bench ${CMAKE_CURRENT_LIST_DIR}/command_bench.cpp)
target_include_directories(command_bench PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(command_bench PRIVATE schaubild_gui benchmark::benchmark)
target_compile_definitions(command_bench PRIVATE
  SCREENS_1920="${CMAKE_CURRENT_LIST_DIR}/screens-1920x1080.json")
