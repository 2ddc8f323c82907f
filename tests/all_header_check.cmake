# chart/all.hpp includes exactly the public surface: every installed header but itself and the
# details under include/chart/internal/. Inputs: SOURCE_DIR, HEADERS (the installed list, one a line).
include(${SOURCE_DIR}/tests/consumer/script_steps.cmake)
file(STRINGS ${HEADERS} listed)
list(FILTER listed EXCLUDE REGEX "^chart/(all\\.hpp|internal/)")
list(SORT listed)
file(STRINGS ${SOURCE_DIR}/include/chart/all.hpp lines REGEX "^#include ")
set(included "")
foreach(line ${lines})
  string(REGEX REPLACE "^#include [\"<]([^\">]*)[\">].*" "\\1" header "${line}")
  list(APPEND included ${header})
endforeach()
list(SORT included)
chart_expect_same_list("chart/all.hpp" "${included}" "${listed}")
