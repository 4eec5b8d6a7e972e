# Shared helpers for the project's libraries and tests.

add_compile_options(-Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers)
# Link-time optimisation (the release preset) inlines std::string appends across files, where
# GCC 12 reports impossible memcpy sizes: a known false positive.
if(CMAKE_INTERPROCEDURAL_OPTIMIZATION AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_link_options(-Wno-stringop-overflow)
endif()

# q7_library(<target> [DEPS libs...] [PRIVATE_DEPS libs...] [EXCLUDE subfolders...])
# One static library per folder: every .cpp below the folder, except tests/, fuzz/, bench/
# and the EXCLUDE subfolders (each a loadable module built by its own CMakeLists.txt).
# Headers are included by their path from the project root ("platform/bedrock/text/VString.h").
function(q7_library target)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  list(FILTER srcs EXCLUDE REGEX "/(tests|fuzz|bench)/|/main\\.cpp$")
  if(ARG_EXCLUDE)
    set(kept)
    foreach(src IN LISTS srcs)
      file(RELATIVE_PATH rel ${CMAKE_CURRENT_SOURCE_DIR} ${src})
      string(REGEX MATCH "^[^/]+/" top "${rel}")
      string(REGEX REPLACE "/$" "" top "${top}")
      if(NOT top OR NOT top IN_LIST ARG_EXCLUDE)
        list(APPEND kept ${src})
      endif()
    endforeach()
    set(srcs ${kept})
  endif()
  add_library(${target} STATIC ${srcs})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
  target_link_libraries(${target} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  if(Q7_BUILD_TESTS AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/tests/CMakeLists.txt)
    add_subdirectory(tests)
  endif()
  if(Q7_BUILD_FUZZ AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/CMakeLists.txt)
    add_subdirectory(fuzz)
  endif()
endfunction()

# q7_fuzz_target(<target> <source> DEPS libs...)
# A libFuzzer program (the fuzz preset: clang with -fsanitize=fuzzer). Run it as
#   build/fuzz/<folder>/fuzz/<target> -max_total_time=600 <corpus folder>
function(q7_fuzz_target target source)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  add_executable(${target} ${source})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS})
  target_link_options(${target} PRIVATE -fsanitize=fuzzer)
endfunction()

# q7_tests(<target> DEPS libs...)
# One GoogleTest executable from every .cpp in the current tests/ folder, registered with CTest.
function(q7_tests target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${target} ${srcs})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${target} PRIVATE
    Q7_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data"
    Q7_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST
                       WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
                       PROPERTIES ENVIRONMENT "Q7_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()
