# Configures, builds and runs the parent project of this folder, which takes the library in
# through VIA (add_subdirectory or FetchContent), with a compiler flag of its own and no build
# type; checks the images the program renders, that the headers which are not installed cannot be
# included, and that the parent installs nothing of ours. MODE "hidden_shared" sets hidden
# visibility for the whole parent and builds the library shared: the program must link and run,
# and the library exports none of its private functions. MODE "hidden_static" links the static
# library, built with its own settings, into a shared library of the parent's with hidden
# visibility, which must export no symbol of ours. Inputs: SOURCE_DIR,
# WORK_DIR, VIA, CXX, JOBS, MODE (optional).
include(${SOURCE_DIR}/tests/consumer/check_images.cmake)
include(${SOURCE_DIR}/tests/consumer/script_steps.cmake)
file(REMOVE_RECURSE ${WORK_DIR})
set(mode_flags "")
if(MODE STREQUAL "hidden_shared")
  set(mode_flags -DCMAKE_CXX_VISIBILITY_PRESET=hidden -DCMAKE_VISIBILITY_INLINES_HIDDEN=ON
                 -DBUILD_SHARED_LIBS=ON)
elseif(MODE STREQUAL "hidden_static")
  set(mode_flags -DBUILD_SHARED_LIBS=OFF -DCHART_PLUGIN=ON)
endif()
run(${CMAKE_COMMAND} -S ${SOURCE_DIR}/tests/subproject -B ${WORK_DIR}/build
    -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_CXX_FLAGS=-DCHART_PARENT_FLAG -DCHART_VIA=${VIA}
    -DCHART_SOURCE_DIR=${SOURCE_DIR} -DFETCHCONTENT_QUIET=ON ${mode_flags})
run(${CMAKE_COMMAND} --build ${WORK_DIR}/build -j ${JOBS})
run(${WORK_DIR}/build/consumer ${WORK_DIR}/chart)
chart_check_images(${WORK_DIR}/chart)
run(${CMAKE_COMMAND} --install ${WORK_DIR}/build --prefix ${WORK_DIR}/prefix)
file(GLOB_RECURSE installed ${WORK_DIR}/prefix/*)
if(installed)
  message(FATAL_ERROR "a subproject build installed files: ${installed}")
endif()

# Each program that includes a header which is not installed fails to compile, for want of the
# header, as it would against the install.
foreach(header chart/internal/svg_writer.hpp chart/platform/png.hpp chart/render_start.hpp
               tests/png_decode.hpp)
  string(MAKE_C_IDENTIFIER ${header} name)
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK_DIR}/build --target private_${name}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(rc EQUAL 0)
    message(FATAL_ERROR "a parent compiles #include \"${header}\", which is not installed")
  endif()
  if(NOT out MATCHES "${header}: No such file or directory")
    message(FATAL_ERROR "#include \"${header}\" failed for another reason than a missing file:\n"
                        "${out}")
  endif()
endforeach()

# The dynamic symbols a shared object defines, demangled, one a line.
function(chart_dynamic_symbols file out)
  find_program(NM nm REQUIRED)
  find_program(CXXFILT c++filt REQUIRED)
  execute_process(COMMAND ${NM} -D --defined-only ${file} COMMAND ${CXXFILT}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE symbols)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "nm -D failed on ${file}")
  endif()
  set(${out} "${symbols}" PARENT_SCOPE)
endfunction()

if(MODE STREQUAL "hidden_shared")
  file(GLOB library ${WORK_DIR}/build/chart/libchart.so ${WORK_DIR}/build/_deps/*/libchart.so)
  if(NOT library)
    message(FATAL_ERROR "no shared library was built")
  endif()
  chart_dynamic_symbols(${library} symbols)
  # What only the sources use stays inside: the PNG encoder, the number and UTF-8 writers, the
  # SVG writer, the per-thread buffers and the date library's templates.
  string(REGEX MATCHALL "[^\n]*(EncodePng|AppendUtf8|FormatShortest|chart::svg::|ThreadBuffers<|date::)[^\n]*"
         private "${symbols}")
  if(private)
    list(JOIN private "\n" private)
    message(FATAL_ERROR "the shared library exports private symbols:\n${private}")
  endif()
elseif(MODE STREQUAL "hidden_static")
  run(${WORK_DIR}/build/plugin_user)
  chart_dynamic_symbols(${WORK_DIR}/build/libplugin.so symbols)
  # Ours are the symbols named in namespace chart and their type information and tables. (An
  # instance of a standard template over one of our types, such as std::any's manager for
  # chart::Time, is the standard library's: it declares namespace std with default visibility,
  # which a template argument's hidden visibility does not override.)
  string(REGEX MATCHALL "[^\n]* [A-Za-z] ([a-zA-Z -]+ (for|to) )?chart::[^\n]*" ours "${symbols}")
  if(ours)
    list(LENGTH ours count)
    list(JOIN ours "\n" ours)
    message(FATAL_ERROR "a shared library linking the static library exports ${count} symbols "
                        "of ours:\n${ours}")
  endif()
endif()
