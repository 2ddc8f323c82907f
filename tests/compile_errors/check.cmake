# Compiles contract_shapes.cpp for one CASE: case 0 must compile, every other case must fail with
# the EXPECT text in the compiler's output.
execute_process(
  COMMAND ${CXX} -std=c++23 -fsyntax-only -I${SOURCE_DIR}/include -DCASE=${CASE}
          ${SOURCE_DIR}/tests/compile_errors/contract_shapes.cpp
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(CASE EQUAL 0)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the well-formed case does not compile:\n${out}")
  endif()
elseif(rc EQUAL 0)
  message(FATAL_ERROR "case ${CASE} compiles, but should not")
elseif(NOT out MATCHES "${EXPECT}")
  message(FATAL_ERROR "case ${CASE} fails without \"${EXPECT}\":\n${out}")
endif()
