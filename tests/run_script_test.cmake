# Runs one headless script in a fresh working directory, so a test never sees
# what an earlier run left there:
#   cmake -DPROGRAM=EXE -DSCRIPT=FILE -DDIR=WORK [-DSEED=FOLDER] [-DMAKE_DIRS=A|B]
#         [-DARGS=A|B] -P run_script_test.cmake
# SEED's files are copied in first; MAKE_DIRS are created inside as folders.
file(REMOVE_RECURSE "${DIR}")
file(MAKE_DIRECTORY "${DIR}")
if(SEED)
  file(COPY "${SEED}/" DESTINATION "${DIR}")
endif()
string(REPLACE "|" ";" make_dirs "${MAKE_DIRS}")
foreach(sub ${make_dirs})
  file(MAKE_DIRECTORY "${DIR}/${sub}")
endforeach()
string(REPLACE "|" ";" args "${ARGS}")
execute_process(COMMAND "${PROGRAM}" --headless --script "${SCRIPT}" ${args}
                WORKING_DIRECTORY "${DIR}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} exited with ${rc}")
endif()
