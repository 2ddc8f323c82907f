# Renders the gallery into WORK_DIR and compares every file the manifest lists with it.
# Inputs: GALLERIES (the gallery programs, separated by '|'), CHECKER (gallery_check), MANIFEST,
# WORK_DIR (a scratch folder, emptied first).
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
string(REPLACE "|" ";" galleries "${GALLERIES}")
foreach(gallery ${galleries})
  execute_process(COMMAND "${gallery}" WORKING_DIRECTORY "${WORK_DIR}" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${gallery} failed: ${rc}")
  endif()
endforeach()
execute_process(COMMAND "${CHECKER}" "${MANIFEST}" "${WORK_DIR}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the gallery's output differs from ${MANIFEST}")
endif()
