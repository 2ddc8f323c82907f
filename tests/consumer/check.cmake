# Builds the library (static or shared), installs it under a prefix other than the configured one
# (cmake --install --prefix), checks the installed include tree, the licences, the version (header,
# package and SONAME agree) and the split into the Runtime and Development components, then builds
# and runs a program that finds the package with find_package(chart), with pkg-config and (when
# clang++-16 is there) compiled by clang, and renders a PNG and an SVG chart. Inputs: SOURCE_DIR,
# WORK_DIR, KIND (static or shared), CXX, JOBS and HEADERS (a file listing the headers that must be
# installed, one a line).
include(${CMAKE_CURRENT_LIST_DIR}/check_images.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/script_steps.cmake)
file(REMOVE_RECURSE ${WORK_DIR})
if(KIND STREQUAL "shared")
  set(shared_libs ON)
else()
  set(shared_libs OFF)
endif()
set(prefix ${WORK_DIR}/prefix)
run(${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR}/lib -DCMAKE_BUILD_TYPE=Release
    -DCMAKE_CXX_COMPILER=${CXX} -DBUILD_SHARED_LIBS=${shared_libs} -DCHART_BUILD_TESTS=OFF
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

# The licences: the project's own and the font's, under share/doc/chart.
file(READ ${SOURCE_DIR}/LICENSE license)
if(NOT license MATCHES "^MIT License\n")
  message(FATAL_ERROR "LICENSE does not hold the MIT licence")
endif()
foreach(pair "LICENSE:LICENSE" "fonts/LICENSE:src/chart/fonts/LICENSE"
             "fonts/COPYRIGHT:src/chart/fonts/COPYRIGHT")
  string(REPLACE ":" ";" pair ${pair})
  list(GET pair 0 installed_name)
  list(GET pair 1 source_name)
  set(installed_file ${prefix}/share/doc/chart/${installed_name})
  if(NOT EXISTS ${installed_file})
    message(FATAL_ERROR "share/doc/chart/${installed_name} is not installed")
  endif()
  file(SHA256 ${installed_file} installed_hash)
  file(SHA256 ${SOURCE_DIR}/${source_name} source_hash)
  if(NOT installed_hash STREQUAL source_hash)
    message(FATAL_ERROR "share/doc/chart/${installed_name} differs from ${source_name}")
  endif()
endforeach()

# The version: the installed header gives the package's version, the package accepts a request
# for its own minor version and refuses the next one, and while the major version is 0 the SONAME
# names the minor version too, so that a library that the package calls incompatible is also one
# that programs linked against this one do not load.
set(version_dir ${WORK_DIR}/version)
file(WRITE ${version_dir}/version.cpp
     "#include \"chart/all.hpp\"\n"
     "static_assert(CHART_VERSION_MAJOR == PKG_MAJOR && CHART_VERSION_MINOR == PKG_MINOR &&\n"
     "              CHART_VERSION_PATCH == PKG_PATCH);\n"
     "static_assert(CHART_VERSION == PKG_MAJOR * 10000 + PKG_MINOR * 100 + PKG_PATCH);\n"
     "int main() { return 0; }\n")
file(WRITE ${version_dir}/CMakeLists.txt
     "cmake_minimum_required(VERSION 3.25)\nproject(chart_version LANGUAGES CXX)\n"
     "find_package(chart \${REQUEST} REQUIRED)\n"
     "file(WRITE \${CMAKE_BINARY_DIR}/found.txt \"\${chart_VERSION}\")\n"
     "add_executable(version version.cpp)\ntarget_link_libraries(version PRIVATE chart::chart)\n"
     "target_compile_definitions(version PRIVATE PKG_MAJOR=\${chart_VERSION_MAJOR}\n"
     "  PKG_MINOR=\${chart_VERSION_MINOR} PKG_PATCH=\${chart_VERSION_PATCH})\n")
run(${CMAKE_COMMAND} -S ${version_dir} -B ${version_dir}/any -DCMAKE_CXX_COMPILER=${CXX}
    -DCMAKE_PREFIX_PATH=${prefix})
run(${CMAKE_COMMAND} --build ${version_dir}/any)
file(READ ${version_dir}/any/found.txt package_version)
string(REPLACE "." ";" parts ${package_version})
list(GET parts 0 major)
list(GET parts 1 minor)
math(EXPR next_minor "${minor} + 1")
run(${CMAKE_COMMAND} -S ${version_dir} -B ${version_dir}/same -DCMAKE_CXX_COMPILER=${CXX}
    -DCMAKE_PREFIX_PATH=${prefix} -DREQUEST=${major}.${minor})
execute_process(COMMAND ${CMAKE_COMMAND} -S ${version_dir} -B ${version_dir}/next
                        -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_PREFIX_PATH=${prefix}
                        -DREQUEST=${major}.${next_minor}
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
if(rc EQUAL 0)
  message(FATAL_ERROR "the package ${package_version} accepts a request for ${major}.${next_minor}")
endif()
if(KIND STREQUAL "shared")
  file(GLOB library ${prefix}/lib/libchart.so ${prefix}/lib/*/libchart.so)
  find_program(READELF readelf REQUIRED)
  execute_process(COMMAND ${READELF} -d ${library} OUTPUT_VARIABLE dynamic)
  string(REGEX MATCH "Library soname: \\[([^]]*)\\]" found "${dynamic}")
  if(major EQUAL 0)
    set(expected_soname libchart.so.${major}.${minor})
  else()
    set(expected_soname libchart.so.${major})
  endif()
  if(NOT CMAKE_MATCH_1 STREQUAL expected_soname)
    message(FATAL_ERROR "SONAME '${CMAKE_MATCH_1}' of version ${package_version}; expected "
                        "${expected_soname}")
  endif()
endif()

# The components: Runtime and Development together install everything, and nothing twice;
# Runtime holds the shared library (under its real and its SONAME names) and the licences,
# Development the rest.
function(chart_installed_files dir out)
  file(GLOB_RECURSE files LIST_DIRECTORIES OFF RELATIVE ${dir} ${dir}/*)
  list(SORT files)
  set(${out} ${files} PARENT_SCOPE)
endfunction()
foreach(component Runtime Development)
  run(${CMAKE_COMMAND} --install ${WORK_DIR}/lib --prefix ${WORK_DIR}/component-${component}
      --component ${component})
  chart_installed_files(${WORK_DIR}/component-${component} ${component}_files)
endforeach()
chart_installed_files(${prefix} all_files)
set(both ${Runtime_files} ${Development_files})
list(SORT both)
chart_expect_same_list("Runtime and Development together" "${both}" "${all_files}")
set(runtime_expected share/doc/chart/LICENSE share/doc/chart/fonts/COPYRIGHT
                     share/doc/chart/fonts/LICENSE)
set(runtime_actual ${Runtime_files})
if(KIND STREQUAL "shared")
  list(FILTER runtime_actual EXCLUDE REGEX "^lib(/[^/]+)?/libchart\\.so\\.${major}\\.${minor}(\\.[0-9]+)?$")
  list(LENGTH Runtime_files runtime_count)
  list(LENGTH runtime_actual runtime_other)
  math(EXPR runtime_libraries "${runtime_count} - ${runtime_other}")
  if(NOT runtime_libraries EQUAL 2)
    message(FATAL_ERROR "Runtime holds ${runtime_libraries} library files, not the library and "
                        "its SONAME link: ${Runtime_files}")
  endif()
endif()
chart_expect_same_list("the Runtime component" "${runtime_actual}" "${runtime_expected}")
foreach(wanted "include/chart/all.hpp" "include/chart/version.hpp" "cmake/chart/chartConfig.cmake"
               "pkgconfig/chart.pc")
  string(REPLACE "." "\\." wanted_regex ${wanted})
  set(hits ${Development_files})
  list(FILTER hits INCLUDE REGEX "${wanted_regex}$")
  if(NOT hits)
    message(FATAL_ERROR "the Development component lacks ${wanted}: ${Development_files}")
  endif()
endforeach()
set(link_files ${Development_files})
list(FILTER link_files INCLUDE REGEX "^lib(/[^/]+)?/libchart\\.(a|so)$")
if(KIND STREQUAL "shared")
  set(wanted_link libchart.so)
else()
  set(wanted_link libchart.a)
endif()
if(NOT link_files MATCHES "/${wanted_link}$")
  message(FATAL_ERROR "the Development component lacks ${wanted_link}: ${Development_files}")
endif()

# A CMake caller.
run(${CMAKE_COMMAND} -S ${SOURCE_DIR}/tests/consumer -B ${WORK_DIR}/app -DCMAKE_BUILD_TYPE=Release
    -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_PREFIX_PATH=${prefix})
run(${CMAKE_COMMAND} --build ${WORK_DIR}/app)
run(${WORK_DIR}/app/consumer ${WORK_DIR}/cmake-chart)
chart_check_images(${WORK_DIR}/cmake-chart)

# The same caller compiled by clang 16, which needs __cpp_concepts raised with libstdc++ 12: the
# package does that itself.
find_program(CLANGXX clang++-16)
if(CLANGXX)
  run(${CMAKE_COMMAND} -S ${SOURCE_DIR}/tests/consumer -B ${WORK_DIR}/app-clang
      -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=${CLANGXX} -DCMAKE_PREFIX_PATH=${prefix})
  run(${CMAKE_COMMAND} --build ${WORK_DIR}/app-clang)
  run(${WORK_DIR}/app-clang/consumer ${WORK_DIR}/clang-chart)
  chart_check_images(${WORK_DIR}/clang-chart)
else()
  message(STATUS "clang++-16 not found: the clang caller is not checked")
endif()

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
