# Runs every example program in WORK_DIR and reads every PNG it writes with the strict reader
# (CHECKER). Inputs: PROGRAMS (the example programs, separated by "|"), CHECKER, WORK_DIR (a
# scratch folder, emptied first).
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
include(${CMAKE_CURRENT_LIST_DIR}/run_examples.cmake)

file(GLOB pngs "${WORK_DIR}/*.png")
list(LENGTH pngs count)
if(count EQUAL 0)
  message(FATAL_ERROR "the examples wrote no PNG file")
endif()
execute_process(COMMAND "${CHECKER}" ${pngs} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the strict reader rejects example PNG files")
endif()
