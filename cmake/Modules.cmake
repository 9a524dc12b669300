# Engine and game code are OBJECT libraries: every object file reaches the programs, so types that
# register themselves at start-up (and are only named in scene files) are always there.
#
#   mechashift_module(name DEPS other_modules...)   declares ms_<name> and what it needs
#   mechashift_use(target modules...)               links the modules and everything they need

function(mechashift_module name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  add_library(ms_${name} OBJECT)
  target_include_directories(ms_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(ms_${name} PRIVATE mechashift_warnings)
  foreach(dep IN LISTS ARG_DEPS)
    target_link_libraries(ms_${name} PUBLIC ms_${dep})
  endforeach()
  set_property(GLOBAL PROPERTY MS_DEPS_${name} "${ARG_DEPS}")
endfunction()

function(_mechashift_collect out)
  set(result "")
  foreach(m IN LISTS ARGN)
    get_property(deps GLOBAL PROPERTY MS_DEPS_${m})
    _mechashift_collect(sub ${deps})
    list(APPEND result ${sub} ${m})
  endforeach()
  list(REMOVE_DUPLICATES result)
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

function(mechashift_use target)
  _mechashift_collect(all ${ARGN})
  foreach(m IN LISTS all)
    target_link_libraries(${target} PRIVATE ms_${m})
  endforeach()
endfunction()
