# Engine and game code are OBJECT libraries: every object file reaches the programs, so types that
# register themselves at start-up (and are only named in scene files) are always there.
#
#   mechashift_module(name [FOLDERS f...] DEPS other_modules... [LIBS library_targets...])
#       declares ms_<name>: its own source folders (src-relative; platform/<name> by default), the
#       modules it may include, and the libraries it links PRIVATE (their headers reach no one else)
#   mechashift_use(target modules...)   links the modules and everything they need
#
# Boundaries: a module compiles against an include tree of its own in the build folder,
# build/<preset>/include/<name>/, that holds links to its own folders only, under their usual
# src-relative paths ("platform/physics/Physics.h", "player/HeroWeapon.h"). It reaches the trees of
# the modules it declares (and theirs), nothing else, so an include of an undeclared module fails
# with "No such file". Library headers installed straight into /usr/include (SQLite, curl, spng)
# are shadowed, for every module that does not link them, by headers that stop the compile and
# say which service to use instead (see _mechashift_blockers below).

# The one list of modules. A folder named here that does not exist is a configure error.
#   engine services: src/platform/<name>/ (after core, which everything needs)
#   game folders:    src/<name>/, all in the one game module ms_game; tests/<name>/ beside them
set(MECHASHIFT_SERVICES
  scene store physics nav anim ui audio input app net files kits adsdk render vehicle weapons traffic)
set(MECHASHIFT_GAME_FOLDERS progress player creatures menus enemies ads promo connectivity)

# Adds src/<parent>/<name>/ (or tests/…) as a subdirectory; a missing one stops the configure.
function(mechashift_add_folders parent)
  foreach(name IN LISTS ARGN)
    set(dir ${CMAKE_CURRENT_SOURCE_DIR}/${parent}${name})
    if(NOT EXISTS ${dir}/CMakeLists.txt)
      message(FATAL_ERROR "cmake/Modules.cmake lists '${name}' but ${dir}/CMakeLists.txt does not "
                          "exist: add the folder or take the name out of the list")
    endif()
    add_subdirectory(${dir})
  endforeach()
endfunction()

set(MECHASHIFT_INCLUDE_ROOT ${CMAKE_BINARY_DIR}/include)

# Library headers that sit in a default include folder, so no include path keeps them out: each
# gets a stand-in that fails the compile with the way to do it instead. A module that links the
# library (LIBS) does not get the stand-in.
set(_mechashift_blocked_libs
  "SQLite::SQLite3|sqlite3.h|SQLite is private to platform/store: use platform/store/SettingsStore.h"
  "CURL::libcurl|curl/curl.h|libcurl is private to platform/net: use platform/net/Network.h"
  "PkgConfig::SPNG|spng.h|libspng is private to platform/files: use platform/files/PngDecoder.h"
  "PkgConfig::BULLET|bullet/btBulletDynamicsCommon.h|Bullet is private to platform/physics: use platform/physics/Physics.h"
  "Recast::Recast|recastnavigation/Recast.h|Recast is private to platform/nav: use platform/nav/Navigation.h"
  "SDL2::SDL2|SDL2/SDL.h|SDL is private to the window front end (app/window)")

function(_mechashift_blockers name libs)
  foreach(entry IN LISTS _mechashift_blocked_libs)
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 lib)
    list(GET parts 1 header)
    list(GET parts 2 why)
    if(lib IN_LIST libs)
      continue()
    endif()
    string(MAKE_C_IDENTIFIER "${lib}" key)
    set(dir ${MECHASHIFT_INCLUDE_ROOT}/_blocked/${key})
    set(text "#error \"${why} (module boundaries: docs/architecture.md)\"\n")
    if(EXISTS ${dir}/${header})
      file(READ ${dir}/${header} old)
    else()
      set(old "")
    endif()
    if(NOT old STREQUAL text)
      file(WRITE ${dir}/${header} "${text}")
    endif()
    target_include_directories(ms_${name} PRIVATE ${dir})
  endforeach()
endfunction()

function(mechashift_module name)
  cmake_parse_arguments(ARG "" "" "FOLDERS;DEPS;LIBS" ${ARGN})
  if(NOT ARG_FOLDERS)
    set(ARG_FOLDERS platform/${name})
  endif()
  add_library(ms_${name} OBJECT)
  set(tree ${MECHASHIFT_INCLUDE_ROOT}/${name})
  foreach(folder IN LISTS ARG_FOLDERS)
    set(source ${CMAKE_SOURCE_DIR}/src/${folder})
    if(NOT IS_DIRECTORY ${source})
      message(FATAL_ERROR "module ${name}: folder src/${folder} does not exist")
    endif()
    get_filename_component(parent ${tree}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    if(IS_SYMLINK ${tree}/${folder})
      file(REMOVE ${tree}/${folder})
    endif()
    file(CREATE_LINK ${source} ${tree}/${folder} SYMBOLIC)
  endforeach()
  target_include_directories(ms_${name} PUBLIC ${tree})
  target_link_libraries(ms_${name} PRIVATE mechashift_warnings)
  foreach(dep IN LISTS ARG_DEPS)
    target_link_libraries(ms_${name} PUBLIC ms_${dep})
  endforeach()
  foreach(lib IN LISTS ARG_LIBS)
    target_link_libraries(ms_${name} PRIVATE ${lib})
  endforeach()
  _mechashift_blockers(${name} "${ARG_LIBS}")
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
