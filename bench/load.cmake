# The load test (scripts/load_test.sh): the shipped level with 10,000 enemies, 2,000 shots and
# 200 navigating agents for 10 minutes of game time. A plain program, by hand, not in ctest.
add_executable(load_test ${CMAKE_CURRENT_LIST_DIR}/load_test.cpp)
target_compile_definitions(load_test PRIVATE MECHASHIFT_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
target_link_libraries(load_test PRIVATE mechashift_warnings nlohmann_json::nlohmann_json)
mechashift_use(load_test runner)
