# Physics step through the engine against Bullet alone, and overlap queries at two scales.
mechashift_bench(physics_bench SOURCES physics_bench.cpp MODULES physics)
# The Bullet-alone cases include Bullet itself.
target_link_libraries(physics_bench PRIVATE PkgConfig::BULLET)
