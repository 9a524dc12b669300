# The shipped level played headless by the autoplay bot: frame cost, load time, peak memory.
mechashift_bench(program_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/program_bench.cpp MODULES runner)
target_compile_definitions(program_bench PRIVATE MECHASHIFT_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
