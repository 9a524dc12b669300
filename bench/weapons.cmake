# 500 launchers firing pooled projectiles: frame cost and allocations per frame after warm-up.
mechashift_bench(weapons_bench SOURCES weapons_bench.cpp MODULES weapons)
