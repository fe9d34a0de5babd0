# One zoom or pan step of the graph window, from the wheel event to the painted frame, with
# "Beispiel Liste" and "Auch Ableitung"; on 1920 x 1080 at scale 1, and with --scale2 at 3840 x 2160.
add_executable(zoom_bench ${CMAKE_CURRENT_LIST_DIR}/zoom_bench.cpp)
target_include_directories(zoom_bench PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(zoom_bench PRIVATE schaubild_gui benchmark::benchmark)
target_compile_definitions(zoom_bench PRIVATE
  SCREENS_1920="${CMAKE_CURRENT_LIST_DIR}/screens-1920x1080.json"
  SCREENS_1920_DPR2="${CMAKE_CURRENT_LIST_DIR}/screens-1920x1080-dpr2.json")
