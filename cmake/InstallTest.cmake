# ctest install_and_play: installs the build into a temporary prefix outside the source tree and
# plays a level with the installed program from an unrelated working folder, by full path and by
# name through PATH. With its scenes taken away the installed program must say what to pass, not
# find the source tree.
#   cmake -DBUILD_DIR=<build folder> -P InstallTest.cmake
if(NOT BUILD_DIR)
  message(FATAL_ERROR "give -DBUILD_DIR=<build folder>")
endif()
set(tmp_root "$ENV{TMPDIR}")
if(NOT tmp_root)
  set(tmp_root /tmp)
endif()
string(RANDOM LENGTH 10 tag)
set(root "${tmp_root}/mechashift-install-test-${tag}")
set(prefix "${root}/prefix")
set(elsewhere "${root}/elsewhere")
file(MAKE_DIRECTORY "${elsewhere}")

function(fail what)
  file(REMOVE_RECURSE "${root}")
  message(FATAL_ERROR "${what}")
endfunction()

execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${prefix}"
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  fail("cmake --install failed (${rc}): ${err}")
endif()
foreach(f bin/mechashift share/mechashift/scenes/build.json share/mechashift/scenes/GamePlay.scene.json
          share/mechashift/scenes/GamePlay.navmesh
          share/mechashift/scenes/templates share/mechashift/config/deployment.json
          share/mechashift/assets/sounds)
  if(NOT EXISTS "${prefix}/${f}")
    fail("the install has no ${f}")
  endif()
endforeach()

set(play play --mode 2 --level 1 --character 1 --autoplay --dt 0.05)
foreach(how full-path PATH)
  if(how STREQUAL "PATH")
    set(cmd ${CMAKE_COMMAND} -E env "PATH=${prefix}/bin:$ENV{PATH}" mechashift ${play})
  else()
    set(cmd "${prefix}/bin/mechashift" ${play})
  endif()
  execute_process(COMMAND ${cmd} WORKING_DIRECTORY "${elsewhere}"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR NOT out MATCHES "outcome" OR NOT out MATCHES "frames")
    fail("the installed program (run by ${how}) did not play the level: exit ${rc}\n${out}\n${err}")
  endif()
  if(err MATCHES "deployment config: no")
    fail("the installed program did not find its deployment config: ${err}")
  endif()
endforeach()

file(RENAME "${prefix}/share/mechashift/scenes" "${root}/scenes-moved")
execute_process(COMMAND "${prefix}/bin/mechashift" ${play} WORKING_DIRECTORY "${elsewhere}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 2 OR NOT err MATCHES "give one with --scenes-dir")
  fail("without its scenes the installed program should say what to pass: exit ${rc}\n${out}\n${err}")
endif()
file(REMOVE_RECURSE "${root}")
