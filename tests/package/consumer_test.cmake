# Installs the toolkit component of a build into a fresh folder, then
# configures, builds and runs a program that finds it with find_package.
# Arguments: BUILD_DIR, CONSUMER_DIR, GENERATOR, CXX_COMPILER, BUILD_TYPE.
string(RANDOM LENGTH 8 tag)
if(DEFINED ENV{TMPDIR})
  set(work "$ENV{TMPDIR}/gnat-consumer-${tag}")
else()
  set(work "/tmp/gnat-consumer-${tag}")
endif()
set(prefix ${work}/prefix)

function(step)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    # The folder stays for a look at what went wrong.
    message(FATAL_ERROR "failed (${rc}): ${ARGN}\n${out}\nleft in ${work}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

step(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix} --component toolkit)
foreach(f include/gnat/backprop/backpropnet.hpp include/gnat/core/neuron.hpp
          include/gnat/core/generated/elementary_tables.hpp
          lib/cmake/gnat/gnatConfig.cmake lib/cmake/gnat/gnatConfigVersion.cmake)
  if(NOT EXISTS ${prefix}/${f})
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
if(EXISTS ${prefix}/bin)
  message(FATAL_ERROR "the toolkit component installed programs: ${prefix}/bin")
endif()

# Every installed header finds what it includes in the installed folders
# alone: one source that includes them all, compiled against them.
file(GLOB_RECURSE headers RELATIVE ${prefix}/include/gnat ${prefix}/include/gnat/*.hpp)
set(allheaders "")
foreach(h ${headers})
  string(APPEND allheaders "#include \"${h}\"\n")
endforeach()
file(WRITE ${work}/allheaders.cpp "${allheaders}")
step(${CXX_COMPILER} -std=c++20 -fsyntax-only -I${prefix}/include/gnat ${work}/allheaders.cpp)

step(${CMAKE_COMMAND} -S ${CONSUMER_DIR} -B ${work}/build -G ${GENERATOR}
  -DCMAKE_CXX_COMPILER=${CXX_COMPILER} -DCMAKE_BUILD_TYPE=${BUILD_TYPE}
  -DCMAKE_PREFIX_PATH=${prefix})
step(${CMAKE_COMMAND} --build ${work}/build)
step(${work}/build/app)
message("${out}")
file(REMOVE_RECURSE ${work})
