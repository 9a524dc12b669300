# Raycast cars through the engine: the cost of the kit per car and physics step.
mechashift_bench(vehicle_bench SOURCES vehicle_bench.cpp MODULES vehicle game)
