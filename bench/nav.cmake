mechashift_bench(nav_bench SOURCES nav_bench.cpp MODULES nav)
