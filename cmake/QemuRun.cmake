# A cross-build whose programs run under qemu-user runs them through tools/qemu-run.c (built
# here for the build machine), so that they can start child processes: see that file.
if(CMAKE_CROSSCOMPILING AND CMAKE_CROSSCOMPILING_EMULATOR MATCHES "qemu-[^/]*$")
  find_program(ZUVO_HOST_CC NAMES cc gcc REQUIRED)
  set(ZUVO_QEMU_RUN ${PROJECT_BINARY_DIR}/qemu-run)
  set(_src ${PROJECT_SOURCE_DIR}/tools/qemu-run.c)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_src})
  list(GET CMAKE_CROSSCOMPILING_EMULATOR 0 _qemu)
  execute_process(COMMAND ${ZUVO_HOST_CC} -O2 -Wall -Wextra -Werror "-DQEMU=\"${_qemu}\""
                          -o ${ZUVO_QEMU_RUN} ${_src}
                  RESULT_VARIABLE _rc ERROR_VARIABLE _err)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "cannot build ${_src} for the build machine:\n${_err}")
  endif()
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ZUVO_QEMU_RUN})
endif()
