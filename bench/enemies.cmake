# Enemies searching for and engaging the player, 100 to 10,000 of them: cost per enemy-frame.
mechashift_bench(enemies_bench SOURCES enemies_bench.cpp MODULES game)
