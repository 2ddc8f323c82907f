# Configures, builds and runs the parent project of this folder, which takes the library in
# through CHART_VIA (add_subdirectory or FetchContent), with a compiler flag of its own and no
# build type; checks the images the program renders and that the parent installs nothing of
# ours. Inputs: SOURCE_DIR, WORK_DIR, VIA, CXX, JOBS.
include(${SOURCE_DIR}/tests/consumer/check_images.cmake)
include(${SOURCE_DIR}/tests/consumer/script_steps.cmake)
file(REMOVE_RECURSE ${WORK_DIR})
run(${CMAKE_COMMAND} -S ${SOURCE_DIR}/tests/subproject -B ${WORK_DIR}/build
    -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_CXX_FLAGS=-DCHART_PARENT_FLAG -DCHART_VIA=${VIA}
    -DCHART_SOURCE_DIR=${SOURCE_DIR} -DFETCHCONTENT_QUIET=ON)
run(${CMAKE_COMMAND} --build ${WORK_DIR}/build -j ${JOBS})
run(${WORK_DIR}/build/consumer ${WORK_DIR}/chart)
chart_check_images(${WORK_DIR}/chart)
run(${CMAKE_COMMAND} --install ${WORK_DIR}/build --prefix ${WORK_DIR}/prefix)
file(GLOB_RECURSE installed ${WORK_DIR}/prefix/*)
if(installed)
  message(FATAL_ERROR "a subproject build installed files: ${installed}")
endif()
