# Runs a window program with no display at all and checks that it printed its
# usage on standard output, nothing on standard error, and ended with 0.
# cmake -DPROGRAM=<program> "-DARGS=<a b>" "-DEXPECTED=<text in the usage>" -P usage.cmake
separate_arguments(ARGS UNIX_COMMAND "${ARGS}")
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM
                        ${PROGRAM} ${ARGS}
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} ${ARGS} exited with '${status}', not 0; standard error:\n${err}")
endif()
if(NOT err STREQUAL "")
  message(FATAL_ERROR "${PROGRAM} ${ARGS} wrote to standard error:\n${err}")
endif()
string(FIND "${out}" "Usage: " usage_at)
string(FIND "${out}" "${EXPECTED}" expected_at)
if(NOT usage_at EQUAL 0 OR expected_at EQUAL -1)
  message(FATAL_ERROR "${PROGRAM} ${ARGS}: no usage with '${EXPECTED}' on standard output:\n${out}")
endif()
