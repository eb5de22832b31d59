# cmake -DEXPECTED=CODE -DREGEX=RE -P expect_tool.cmake -- PROGRAM ARGS...
# Runs the program; its exit code must be CODE and its output (stdout for
# exit 0, stderr otherwise), its lines joined by " / ", must match RE.
include(${CMAKE_CURRENT_LIST_DIR}/../command_after_dashes.cmake)
execute_process(COMMAND ${command} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL EXPECTED)
  message(FATAL_ERROR "exit code ${code}, expected ${EXPECTED}\nstdout: ${out}\nstderr: ${err}")
endif()
if(code EQUAL 0)
  set(text "${out}")
else()
  set(text "${err}")
endif()
string(REPLACE "\n" " / " text "${text}")
if(NOT text MATCHES "${REGEX}")
  message(FATAL_ERROR "output does not match ${REGEX}:\n${text}")
endif()
