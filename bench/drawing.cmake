# The renderer's share of one drawing command: DrawGraph on a 1920 x 1080 image through TQtCanvas.
add_executable(drawing_render ${CMAKE_CURRENT_LIST_DIR}/drawing_render.cpp ${CMAKE_CURRENT_LIST_DIR}/offscreen_main.cpp)
target_include_directories(drawing_render PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(drawing_render PRIVATE schaubild_gui benchmark::benchmark)
