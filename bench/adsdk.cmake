mechashift_bench(adsdk_bench SOURCES adsdk_bench.cpp MODULES adsdk)
