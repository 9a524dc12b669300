mechashift_bench(anim_bench SOURCES anim_bench.cpp MODULES anim)
