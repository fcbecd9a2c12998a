# cmake -DROOT=<project> -DBUILD=<scratch folder> -DCXX=<compiler> -P run_probe.cmake
# Builds the probe tree (probe/) and expects every upward include to fail the build: the
# compiler's "not found" for the spellings an include root answers, the include check for those
# found next to the including file. The downward probe and the layers themselves must build, so
# a broken probe set-up cannot pass as a refused include.
file(REMOVE_RECURSE ${BUILD})
execute_process(COMMAND ${CMAKE_COMMAND} -S ${ROOT}/tests/layers/probe -B ${BUILD} -G Ninja
                        -DZUVO_ROOT=${ROOT} -DCMAKE_CXX_COMPILER=${CXX}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the probe tree does not configure:\n${out}")
endif()

function(build target)
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD} --target ${target}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  set(rc ${rc} PARENT_SCOPE)
  set(out "${out}" PARENT_SCOPE)
endfunction()

set(failures 0)
foreach(ok all probe_core_downwards)
  build(${ok})
  if(NOT rc EQUAL 0)
    message("${ok} should build but does not:\n${out}")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()

# probe, then what the failing build must say (gcc's or clang's words for a missing header)
set(missing "(: No such file|' file not found)")
set(probes
  "probe_platform_quoted=>app/Session\\.h'?${missing}"
  "probe_platform_angled=>app/Session\\.h'?${missing}"
  "probe_platform_parent=>reaches app/Session\\.h, which probe_platform_parent does not link"
  "probe_core_quoted=>app/ui/Label\\.h'?${missing}"
  "probe_core_angled=>app/ui/Label\\.h'?${missing}"
  "probe_core_parent=>reaches app/ui/Label\\.h, which probe_core_parent does not link"
  "probe_core_section=>shell/Login\\.h'?${missing}"
  "probe_core_subfolder=>reaches app/ui/Label\\.h, which probe_core_subfolder does not link")
foreach(p ${probes})
  string(FIND "${p}" "=>" at)
  string(SUBSTRING "${p}" 0 ${at} target)
  math(EXPR at "${at} + 2")
  string(SUBSTRING "${p}" ${at} -1 expected)
  build(${target})
  if(rc EQUAL 0 OR NOT out MATCHES "${expected}")
    message("${target} should fail to build with \"${expected}\"; it gave ${rc}:\n${out}")
    math(EXPR failures "${failures} + 1")
  else()
    message("${target}: refused")
  endif()
endforeach()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} probe(s) did not behave")
endif()
