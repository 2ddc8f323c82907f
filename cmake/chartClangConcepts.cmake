# clang (16 at least) announces __cpp_concepts as 201907L, and libstdc++ before 13 declares
# std::expected, which the library's headers use, only from 202002L, although clang implements what
# <expected> needs. chart_concepts_options(<var>) sets <var> to the options that raise the macro
# when the current C++ compiler is clang with such a libstdc++, else to nothing.
function(chart_concepts_options out)
  set(options "")
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    include(CheckCXXSourceCompiles)
    set(CMAKE_REQUIRED_QUIET ON)
    check_cxx_source_compiles(
      [[
#include <cstddef>
#if defined(__GLIBCXX__) && _GLIBCXX_RELEASE < 13
#error libstdc++ before 13 hides std::expected from clang
#endif
int main() { return 0; }
]]
      CHART_STDLIB_SHOWS_EXPECTED_TO_CLANG)
    if(NOT CHART_STDLIB_SHOWS_EXPECTED_TO_CLANG)
      set(options -D__cpp_concepts=202002L -Wno-macro-redefined)
    endif()
  endif()
  set(${out} ${options} PARENT_SCOPE)
endfunction()
