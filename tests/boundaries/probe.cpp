// Compiled by the boundary tests (CMakeLists.txt here) as if it were a file of a given module,
// with the one include the test is about.
#include PROBE_HEADER
