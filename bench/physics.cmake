# Physics step through the engine against Bullet alone, and overlap queries at two scales.
mechashift_bench(physics_bench SOURCES physics_bench.cpp MODULES physics)
