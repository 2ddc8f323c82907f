# Steps the check scripts share (each runs as its own cmake -P process).

# Runs a command and stops the script with its output when it fails.
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "command failed (${rc}): ${ARGN}\n${out}")
  endif()
endfunction()

# Stops the script unless the sorted lists `actual` and `expected` are equal, naming what the
# first has extra and what it misses; `what` begins the message.
function(chart_expect_same_list what actual expected)
  if(NOT "${actual}" STREQUAL "${expected}")
    set(extra ${actual})
    if(expected)
      list(REMOVE_ITEM extra ${expected})
    endif()
    set(missing ${expected})
    if(actual)
      list(REMOVE_ITEM missing ${actual})
    endif()
    message(FATAL_ERROR "${what}: extra [${extra}], missing [${missing}]")
  endif()
endfunction()
