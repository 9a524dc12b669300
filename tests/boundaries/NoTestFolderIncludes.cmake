# Fails when a test file includes a file of another test folder by a relative path ("../x/Y.h"):
# what two test folders share belongs in tests/support, reached as "support/Y.h".
#   cmake -DTESTS=<the tests folder> -P NoTestFolderIncludes.cmake
cmake_minimum_required(VERSION 3.25)

file(GLOB_RECURSE files ${TESTS}/*.cpp ${TESTS}/*.h)
set(found "")
foreach(f IN LISTS files)
  file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"\\.\\./")
  foreach(l IN LISTS lines)
    file(RELATIVE_PATH rel ${TESTS} ${f})
    string(APPEND found "  tests/${rel}: ${l}\n")
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "test files include another test folder's files (move them to "
                      "tests/support and include \"support/...\"):\n${found}")
endif()
message(STATUS "no test file includes another test folder's files")
