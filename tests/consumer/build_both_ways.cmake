# Builds the consumer project against the engine both ways and runs it; the
# source tree way a second time with the engine as a shared library.
# cmake -DSOURCE=<tavolix source> -DBUILD=<tavolix build> -DWORK=<scratch>
#       -DGENERATOR=<generator> -DCOMPILER=<c++ compiler> -P build_both_ways.cmake
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "failed: ${ARGN}\n${out}${err}")
  endif()
  set(run_output "${out}" PARENT_SCOPE)
endfunction()

function(check_consumer how build_dir)
  run(${build_dir}/consumer e4m3fn 0.1)
  if(NOT run_output STREQUAL "1D 0.1\n")
    message(FATAL_ERROR "consumer built ${how} printed '${run_output}'")
  endif()
  run(${build_dir}/legacy_consumer 1e-1)
  if(NOT run_output STREQUAL "3FB999999999999A 0.1\n")
    message(FATAL_ERROR "legacy_consumer built ${how} printed '${run_output}'")
  endif()
  message(STATUS "consumers built ${how}: ${run_output}")
endfunction()

file(REMOVE_RECURSE ${WORK})
set(consumer ${SOURCE}/tests/consumer)

# 1. From an installed tree: install only the engine's files.
run(${CMAKE_COMMAND} --install ${BUILD} --prefix ${WORK}/prefix --component tavolix_development)
run(${CMAKE_COMMAND} -S ${consumer} -B ${WORK}/installed -G ${GENERATOR} -DCMAKE_CXX_COMPILER=${COMPILER} -DCMAKE_PREFIX_PATH=${WORK}/prefix)
run(${CMAKE_COMMAND} --build ${WORK}/installed)
check_consumer("against the installed package" ${WORK}/installed)

# 2. From the source tree, as a subdirectory: only the engine is built.
run(${CMAKE_COMMAND} -S ${consumer} -B ${WORK}/subdirectory -G ${GENERATOR} -DCMAKE_CXX_COMPILER=${COMPILER} -DTAVOLIX_SOURCE_DIR=${SOURCE})
run(${CMAKE_COMMAND} --build ${WORK}/subdirectory)
check_consumer("with the source tree as a subdirectory" ${WORK}/subdirectory)
if(EXISTS ${WORK}/subdirectory/tavolix/src/cli OR EXISTS ${WORK}/subdirectory/tavolix/tests)
  message(FATAL_ERROR "a subdirectory build built more than the engine")
endif()
# The including project keeps its own build type (none here) and packaging.
file(STRINGS ${WORK}/subdirectory/CMakeCache.txt build_type REGEX "^CMAKE_BUILD_TYPE:")
if(NOT build_type STREQUAL "CMAKE_BUILD_TYPE:STRING=" OR EXISTS ${WORK}/subdirectory/CPackConfig.cmake)
  message(FATAL_ERROR "a subdirectory build set '${build_type}' or configured CPack")
endif()

# 3. The same with BUILD_SHARED_LIBS: a shared engine, named by its major version.
run(${CMAKE_COMMAND} -S ${consumer} -B ${WORK}/shared -G ${GENERATOR} -DCMAKE_CXX_COMPILER=${COMPILER} -DTAVOLIX_SOURCE_DIR=${SOURCE} -DBUILD_SHARED_LIBS=ON)
run(${CMAKE_COMMAND} --build ${WORK}/shared)
check_consumer("as a shared library" ${WORK}/shared)
if(CMAKE_HOST_UNIX AND NOT CMAKE_HOST_APPLE AND NOT EXISTS ${WORK}/shared/tavolix/src/engine/libtavolix.so.1)
  message(FATAL_ERROR "a shared build made no libtavolix.so.1")
endif()
