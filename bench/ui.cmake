mechashift_bench(ui_bench SOURCES ui_bench.cpp MODULES ui audio)
