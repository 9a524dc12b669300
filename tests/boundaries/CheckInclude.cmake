# Compiles probe.cpp with the include flags of a module and one header, and checks the result:
# EXPECT empty means it must compile; otherwise the compile must fail with output matching EXPECT.
#   cmake -DCXX=... -DSOURCE=... -DINCLUDES=a|b -DDEFINES=X|Y -DIMPLICIT=/usr/include|...
#         -DHEADER=<x.h> -DEXPECT=regex -P CheckInclude.cmake
cmake_minimum_required(VERSION 3.25)

string(REPLACE "|" ";" includes "${INCLUDES}")
string(REPLACE "|" ";" defines "${DEFINES}")
set(args -std=c++20 -fsyntax-only "-DPROBE_HEADER=${HEADER}")
string(REPLACE "|" ";" implicit "${IMPLICIT}")
foreach(dir IN LISTS includes)
  if(dir IN_LIST implicit)
    continue()  # the build leaves the compiler's own folders out as well
  endif()
  list(APPEND args "-I${dir}")
endforeach()
foreach(def IN LISTS defines)
  list(APPEND args "-D${def}")
endforeach()
execute_process(COMMAND ${CXX} ${args} ${SOURCE} RESULT_VARIABLE rc OUTPUT_VARIABLE out
                ERROR_VARIABLE out)
if(EXPECT STREQUAL "")
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${HEADER} should compile here but does not:\n${out}")
  endif()
  message(STATUS "${HEADER}: compiles, as it should")
else()
  if(rc EQUAL 0)
    message(FATAL_ERROR "${HEADER} compiles here but must not: the module boundary leaks")
  endif()
  if(NOT out MATCHES "${EXPECT}")
    message(FATAL_ERROR "${HEADER} fails, but not for the expected reason (${EXPECT}):\n${out}")
  endif()
  message(STATUS "${HEADER}: refused, as it should be")
endif()
