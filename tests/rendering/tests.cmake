# Plot lines and the renderer against a recording canvas; the QPainter canvas on real images.
schaubild_test(plotline_test LABEL quick SOURCES ${CMAKE_CURRENT_LIST_DIR}/PlotLineTest.cpp)
schaubild_test(renderer_test LABEL quick SOURCES ${CMAKE_CURRENT_LIST_DIR}/RendererTest.cpp)
schaubild_test(qtcanvas_test LABEL quick SOURCES ${CMAKE_CURRENT_LIST_DIR}/QtCanvasTest.cpp LIBS schaubild_gui)
set_tests_properties(qtcanvas_test PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8")
schaubild_test(pointtext_test LABEL quick SOURCES ${CMAKE_CURRENT_LIST_DIR}/PointTextTest.cpp)
schaubild_test(picture_test LABEL quick SOURCES ${CMAKE_CURRENT_LIST_DIR}/PictureTest.cpp)
schaubild_test(zoompan_test LABEL quick SOURCES ${CMAKE_CURRENT_LIST_DIR}/ZoomPanTest.cpp)
schaubild_test(graph_zoom_test LABEL quick GUI SOURCES ${CMAKE_CURRENT_LIST_DIR}/GraphZoomTest.cpp)
# Zoom and pan with a real wheel and typed keys.
schaubild_command_test(zoom_under_xvfb LABEL xvfb TIMEOUT 120
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/xvfb_zoom.sh $<TARGET_FILE:schaubild>)
