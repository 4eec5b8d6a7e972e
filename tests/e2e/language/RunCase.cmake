# Runs one corpus case: RUNNER CASE.q7m LIB/*.q7m, and compares the standard output with
# CASE.out exactly. The exit code must agree: 1 when the output ends on "error N[: text]",
# else 0.
#   cmake -DRUNNER=... -DCASE=.../name.q7m -DLIB=.../lib -P RunCase.cmake
file(GLOB lib_methods ${LIB}/*.q7m)
list(SORT lib_methods)
string(REGEX REPLACE "\\.q7m$" ".out" expected_file "${CASE}")
if(NOT EXISTS "${expected_file}")
  message(FATAL_ERROR "no expected output ${expected_file}")
endif()
execute_process(COMMAND "${RUNNER}" "${CASE}" ${lib_methods}
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc TIMEOUT 60)
file(READ "${expected_file}" expected)
if(NOT out STREQUAL expected)
  message(FATAL_ERROR "output differs from ${expected_file}\n--- got:\n${out}--- expected:\n${expected}--- stderr:\n${err}")
endif()
if(expected MATCHES "(^|\n)error -?[0-9]+(: [^\n]*)?\n$")
  set(want 1)
else()
  set(want 0)
endif()
if(NOT rc STREQUAL want)
  message(FATAL_ERROR "exit code ${rc}, expected ${want}\n${err}")
endif()
