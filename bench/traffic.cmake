# A street full of traffic: the cost of the traffic spawner, the drivers and the pedestrians
# per vehicle-frame and per pedestrian-frame.
mechashift_bench(traffic_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/traffic_bench.cpp MODULES game)
