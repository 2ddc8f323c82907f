# Builds the library (static or shared), installs it under a prefix other than the configured one
# (cmake --install --prefix), checks the installed include tree, then builds and runs a program
# that finds the package with find_package(chart) and with pkg-config and renders a PNG and an
# SVG chart. Inputs: SOURCE_DIR, WORK_DIR, KIND (static or shared), CXX, JOBS and HEADERS (a file
# listing the headers that must be installed, one a line).
include(${CMAKE_CURRENT_LIST_DIR}/check_images.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/script_steps.cmake)
file(REMOVE_RECURSE ${WORK_DIR})
if(KIND STREQUAL "shared")
  set(shared ON)
else()
  set(shared OFF)
endif()
set(prefix ${WORK_DIR}/prefix)
run(${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR}/lib -DCMAKE_BUILD_TYPE=Release
    -DCMAKE_CXX_COMPILER=${CXX} -DBUILD_SHARED_LIBS=${shared} -DCHART_BUILD_TESTS=OFF
    -DCHART_BUILD_EXAMPLES=OFF -DCMAKE_INSTALL_PREFIX=${WORK_DIR}/configured-prefix)
run(${CMAKE_COMMAND} --build ${WORK_DIR}/lib -j ${JOBS})
run(${CMAKE_COMMAND} --install ${WORK_DIR}/lib --prefix ${prefix})
if(EXISTS ${WORK_DIR}/configured-prefix)
  message(FATAL_ERROR "the install wrote into the configured prefix")
endif()

# The include tree holds exactly the public headers...
file(STRINGS ${HEADERS} expected)
list(SORT expected)
file(GLOB_RECURSE installed RELATIVE ${prefix}/include ${prefix}/include/*)
list(SORT installed)
chart_expect_same_list("installed headers differ from the list" "${installed}" "${expected}")
# ...and each compiles on its own against the install: none includes a header left behind.
set(headers_dir ${WORK_DIR}/headers)
set(headers_sources "")
foreach(header ${expected})
  string(MAKE_C_IDENTIFIER ${header} name)
  file(WRITE ${headers_dir}/${name}.cpp "#include \"${header}\"\n#include \"${header}\"\n")
  list(APPEND headers_sources ${name}.cpp)
endforeach()
file(WRITE ${headers_dir}/CMakeLists.txt
     "cmake_minimum_required(VERSION 3.25)\nproject(chart_headers LANGUAGES CXX)\n"
     "find_package(chart REQUIRED)\nadd_library(headers OBJECT ${headers_sources})\n"
     "target_compile_options(headers PRIVATE -Wall -Wextra -Wpedantic -Werror)\n"
     "target_link_libraries(headers PRIVATE chart::chart)\n")
run(${CMAKE_COMMAND} -S ${headers_dir} -B ${headers_dir}/build -DCMAKE_CXX_COMPILER=${CXX}
    -DCMAKE_PREFIX_PATH=${prefix})
run(${CMAKE_COMMAND} --build ${headers_dir}/build -j ${JOBS})

# A CMake caller.
run(${CMAKE_COMMAND} -S ${SOURCE_DIR}/tests/consumer -B ${WORK_DIR}/app -DCMAKE_BUILD_TYPE=Release
    -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_PREFIX_PATH=${prefix})
run(${CMAKE_COMMAND} --build ${WORK_DIR}/app)
run(${WORK_DIR}/app/consumer ${WORK_DIR}/cmake-chart)
chart_check_images(${WORK_DIR}/cmake-chart)

# A caller who does not use CMake: pkg-config, with --static for the static library.
find_program(PKG_CONFIG pkg-config)
if(PKG_CONFIG)
  set(ENV{PKG_CONFIG_PATH} ${prefix}/lib/pkgconfig:${prefix}/lib/x86_64-linux-gnu/pkgconfig)
  set(static_flag "")
  if(KIND STREQUAL "static")
    set(static_flag --static)
  endif()
  execute_process(COMMAND ${PKG_CONFIG} --cflags --libs ${static_flag} chart RESULT_VARIABLE rc
                  OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "pkg-config does not find chart")
  endif()
  if(flags MATCHES "configured-prefix|USE_OS_TZDB|ONLY_C_LOCALE|HAS_STRING_VIEW")
    message(FATAL_ERROR "pkg-config gives flags of the configured prefix or the date library: ${flags}")
  endif()
  separate_arguments(flags UNIX_COMMAND "${flags}")
  run(${CXX} -std=c++23 ${SOURCE_DIR}/tests/consumer/main.cpp ${flags} -o ${WORK_DIR}/consumer-pc)
  set(ENV{LD_LIBRARY_PATH} ${prefix}/lib:${prefix}/lib/x86_64-linux-gnu)
  run(${WORK_DIR}/consumer-pc ${WORK_DIR}/pkg-config-chart)
  chart_check_images(${WORK_DIR}/pkg-config-chart)
endif()
