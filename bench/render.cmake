# The window front end's frame rate on the level view (run it under xvfb-run for Mesa's software
# renderer), the world's own step beside it, and the headless parts of a drawn frame.
if(TARGET ms_window AND MECHASHIFT_WINDOW)
  mechashift_bench(render_bench SOURCES render_bench.cpp MODULES window)
  target_compile_definitions(render_bench PRIVATE MECHASHIFT_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  # It drives the renderer's GL itself; the window module keeps SDL private.
  find_package(SDL2 CONFIG REQUIRED)
  target_link_libraries(render_bench PRIVATE SDL2::SDL2)
endif()
