# Fails when a file includes another folder's file by a relative path ("../x/Y.h"), which no
# include tree can refuse: source files name headers by their src-relative path (the module
# boundaries then apply), and what two test folders share belongs in tests/support ("support/Y.h").
#   cmake -DROOT=<the source tree> -P NoRelativeIncludes.cmake
cmake_minimum_required(VERSION 3.25)

set(files "")
foreach(dir src tests bench fuzz)
  file(GLOB_RECURSE found ${ROOT}/${dir}/*.cpp ${ROOT}/${dir}/*.h ${ROOT}/${dir}/*.inl)
  list(APPEND files ${found})
endforeach()
set(found "")
foreach(f IN LISTS files)
  file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"\\.\\./")
  foreach(l IN LISTS lines)
    file(RELATIVE_PATH rel ${ROOT} ${f})
    string(APPEND found "  ${rel}: ${l}\n")
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "includes by a relative path into another folder (name the header by its "
                      "src-relative path, or move a shared test file to tests/support):\n${found}")
endif()
message(STATUS "no file includes another folder's files by a relative path")
