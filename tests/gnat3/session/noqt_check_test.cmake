# Whether gnat_require_no_qt (cmake/noqt.cmake) finds Qt wherever a library
# can bring it: configures a small project per case, each with Qt planted in
# one place, and one with none.
# cmake -DNOQT=<noqt.cmake> -DWORK=<folder> -DGENERATOR=<generator>
#       -DCXX_COMPILER=<compiler> -P noqt_check_test.cmake

cmake_minimum_required(VERSION 3.25)

set(head [=[
cmake_minimum_required(VERSION 3.25)
project(probe LANGUAGES CXX)
include(@NOQT@)
add_library(Qt6::Core INTERFACE IMPORTED)
set_target_properties(Qt6::Core PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES /usr/include/x86_64-linux-gnu/qt6/QtCore)
add_library(base INTERFACE)
add_library(middle STATIC unit.cpp)
target_link_libraries(middle PUBLIC base)
add_library(work STATIC unit.cpp)
target_link_libraries(work PUBLIC middle)
gnat_require_no_qt(work)
]=])
string(REPLACE "@NOQT@" "${NOQT}" head "${head}")

# Each case: its name, what it plants (after the check is asked for: the
# check must see links made later), and what the refusal says; no text for
# the case that must pass.
set(cases
  "private link two targets down|target_link_libraries(middle PRIVATE Qt6::Core)|middle links Qt6::Core"
  "a Qt library by its file|target_link_libraries(work PRIVATE /usr/lib/libQt6Widgets.so.6)|work links /usr/lib/libQt6Widgets.so.6"
  "Qt's include folder below|target_include_directories(base INTERFACE /usr/include/qt6)|base has /usr/include/qt6 on its include path"
  "Qt's module folder on the target|target_include_directories(work PRIVATE /opt/Qt/6.4.2/gcc_64/include/QtCore)|work has /opt/Qt/6.4.2/gcc_64/include/QtCore on its include path"
  "no Qt|target_include_directories(work PRIVATE /usr/include/gnat)|")

set(failures "")
set(number 0)
foreach(entry IN LISTS cases)
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 name)
  list(GET entry 1 plant)
  list(GET entry 2 refusal)
  math(EXPR number "${number} + 1")
  set(source ${WORK}/${number}/source)
  file(REMOVE_RECURSE ${WORK}/${number})
  file(WRITE ${source}/unit.cpp "int unit() { return 0; }\n")
  file(WRITE ${source}/CMakeLists.txt "${head}${plant}\n")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${source} -B ${WORK}/${number}/build -G ${GENERATOR}
            -DCMAKE_CXX_COMPILER=${CXX_COMPILER}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  string(REGEX REPLACE "[ \n]+" " " output "${output}")
  if(refusal)
    string(FIND "${output}" "work must build without Qt, but ${refusal}" found)
    if(result EQUAL 0 OR found EQUAL -1)
      list(APPEND failures "${name}: not refused as \"${refusal}\" (exit ${result}): ${output}")
    endif()
  elseif(NOT result EQUAL 0)
    list(APPEND failures "${name}: refused (exit ${result}): ${output}")
  endif()
endforeach()

if(failures)
  list(JOIN failures "\n" text)
  message(FATAL_ERROR "${text}")
endif()
message(STATUS "${number} cases passed")
