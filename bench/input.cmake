mechashift_bench(input_bench SOURCES input_bench.cpp MODULES input)
