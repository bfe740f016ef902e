# Runs TOOL with ARGS and checks its exit status is exactly EXPECT (a crash
# reports a signal, not a number) and, when OUTPUT is set, that stdout has it.
execute_process(COMMAND ${TOOL} ${ARGS} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT "${status}" STREQUAL "${EXPECT}")
  message(FATAL_ERROR "exit status ${status}, expected ${EXPECT}\nstdout:\n${out}\nstderr:\n${err}")
endif()
if(DEFINED OUTPUT AND NOT out MATCHES "${OUTPUT}")
  message(FATAL_ERROR "stdout lacks \"${OUTPUT}\":\n${out}")
endif()
message(STATUS "${out}${err}")
