# Runs one corpus case: RUNNER CASE.q7m LIB/*.q7m, and compares the standard output with
# CASE.out exactly. The exit code must agree: 1 when the output ends on "error N", else 0.
# A case with a structure CASE.q7s runs on a fresh data file of it, with the methods of
# the folder CASE.d/ (its triggers) beside the others.
#   cmake -DRUNNER=... -DCASE=.../name.q7m -DLIB=.../lib [-DOPTIONS=--walker] -P RunCase.cmake
file(GLOB lib_methods ${LIB}/*.q7m)
list(SORT lib_methods)
string(REGEX REPLACE "\\.q7m$" ".out" expected_file "${CASE}")
if(NOT EXISTS "${expected_file}")
  message(FATAL_ERROR "no expected output ${expected_file}")
endif()
string(REGEX REPLACE "\\.q7m$" ".q7s" structure_file "${CASE}")
string(REGEX REPLACE "\\.q7m$" ".d" case_folder "${CASE}")
set(data_arguments)
if(EXISTS "${structure_file}")
  file(GLOB case_methods ${case_folder}/*.q7m)
  list(SORT case_methods)
  set(data_arguments --structure "${structure_file}")
  list(APPEND lib_methods ${case_methods})
endif()
execute_process(COMMAND "${RUNNER}" ${OPTIONS} ${data_arguments} "${CASE}" ${lib_methods}
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc TIMEOUT 60)
file(READ "${expected_file}" expected)
if(NOT out STREQUAL expected)
  message(FATAL_ERROR "output differs from ${expected_file}\n--- got:\n${out}--- expected:\n${expected}--- stderr:\n${err}")
endif()
if(expected MATCHES "(^|\n)error -?[0-9]+\n$")
  set(want 1)
else()
  set(want 0)
endif()
if(NOT rc STREQUAL want)
  message(FATAL_ERROR "exit code ${rc}, expected ${want}\n${err}")
endif()
