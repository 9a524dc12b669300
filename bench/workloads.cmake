# The standard benchmark workloads (bench/README.md): behaviours, falling spheres against Bullet
# alone, overlap queries, navigation. A plain timed program, one JSON line per case.
mechashift_bench(workloads
  SOURCES workloads.cpp workloads_behaviours.cpp workloads_falling.cpp workloads_overlap.cpp
          workloads_navigation.cpp
  MODULES physics nav)
# The Bullet-alone side of the falling spheres includes Bullet itself. The physics module's
# PkgConfig::BULLET is local to its folder, so this folder makes its own from the same check.
if(NOT TARGET PkgConfig::BULLET)
  pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
endif()
target_link_libraries(workloads PRIVATE PkgConfig::BULLET)
# Smoke test: every workload at its smallest size for a few frames (about 1.5 s under ASan). It
# fails when a workload does not do what it claims (see the checks in bench/workloads_*.cpp);
# timings are printed, never judged here.
if(MECHASHIFT_TESTS)
  add_test(NAME workloads_quick COMMAND workloads --quick --json)
  set_tests_properties(workloads_quick PROPERTIES LABELS bench TIMEOUT 120)
endif()
