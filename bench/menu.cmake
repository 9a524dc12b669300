# The menu scene headless: load time and the cost of a menu frame.
mechashift_bench(menu_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/menu_bench.cpp MODULES runner)
target_compile_definitions(menu_bench PRIVATE MECHASHIFT_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
