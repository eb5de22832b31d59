# Runs PROGRAM headless on SCRIPT and checks its exit code is EXPECTED.
execute_process(COMMAND ${PROGRAM} --headless --script ${SCRIPT} RESULT_VARIABLE code)
if(NOT code EQUAL EXPECTED)
  message(FATAL_ERROR "exit code ${code}, expected ${EXPECTED}")
endif()
