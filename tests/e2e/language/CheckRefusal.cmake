# Runs RUNNER with ARGS ("|" between arguments) and expects it to refuse them: exit code 2,
# nothing on the standard output, and a message matching MESSAGE on the error output.
#   cmake -DRUNNER=... "-DARGS=a|b" "-DMESSAGE=regex" -P CheckRefusal.cmake
if(ARGS STREQUAL "")
  set(arguments)
else()
  string(REPLACE "|" ";" arguments "${ARGS}")
endif()
execute_process(COMMAND "${RUNNER}" ${arguments}
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc TIMEOUT 60)
if(NOT rc STREQUAL "2")
  message(FATAL_ERROR "exit code ${rc}, expected 2\nstdout:\n${out}\nstderr:\n${err}")
endif()
if(NOT out STREQUAL "")
  message(FATAL_ERROR "unexpected output:\n${out}")
endif()
if(NOT err MATCHES "${MESSAGE}")
  message(FATAL_ERROR "message does not match '${MESSAGE}':\n${err}")
endif()
