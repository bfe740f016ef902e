# kelmoro_add_test(NAME SOURCES file... LIBS lib... [TIMEOUT seconds] [LABELS label...]
#                  [RESOURCE_LOCK name])
# One GoogleTest program per module area; ctest discovers its cases when it runs.
# Every case has a time limit (1500 s unless given): a synthesizer that hangs
# must fail its test, not stall the whole run. A limit only guards against a
# hang: it is ten times (or more) what the case takes on a busy machine, and
# kelmoro_test_timeout scales it for the sanitizer builds. Its cases carry
# the labels given: "concurrency" for a program whose tests start threads
# (the ThreadSanitizer build runs those, ctest -L concurrency). Cases that share
# a resource of the machine (a fixed name) take its lock, so ctest -j runs
# them one at a time. The target concurrency_tests builds the programs of the
# label concurrency and what they run, for a build that runs only those.
if(KELMORO_TESTS)
  enable_testing()
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()

# kelmoro_test_timeout(SECONDS VAR): a test's time limit, four times as long
# in the sanitizer builds, whose programs run that much slower.
function(kelmoro_test_timeout seconds var)
  if(KELMORO_SANITIZE OR KELMORO_TSAN)
    math(EXPR seconds "${seconds} * 4")
  endif()
  set(${var} ${seconds} PARENT_SCOPE)
endfunction()

function(kelmoro_add_test name)
  if(NOT KELMORO_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "" "TIMEOUT;RESOURCE_LOCK" "SOURCES;LIBS;LABELS" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 1500)
  endif()
  kelmoro_test_timeout(${T_TIMEOUT} T_TIMEOUT)
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  set(labels)
  if(T_LABELS)
    set(labels LABELS "${T_LABELS}")
  endif()
  foreach(label IN LISTS T_LABELS)
    set_property(GLOBAL APPEND PROPERTY KELMORO_TEST_PROGRAMS_${label} ${name})
  endforeach()
  if(T_RESOURCE_LOCK)
    list(APPEND labels RESOURCE_LOCK ${T_RESOURCE_LOCK})
  endif()
  set(sanitizer)
  if(KELMORO_TSAN)
    # What ThreadSanitizer reports of third-party code is left out.
    set(sanitizer ENVIRONMENT_MODIFICATION
      "TSAN_OPTIONS=string_append:  suppressions=${PROJECT_SOURCE_DIR}/testing/tsan-suppressions.txt")
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    PROPERTIES ENVIRONMENT "KELMORO_TEST_ROOT=${CMAKE_BINARY_DIR}/test-scratch" TIMEOUT ${T_TIMEOUT} ${labels}
      ${sanitizer})
  # Tests find the sources (shipped data files) through this definition.
  target_compile_definitions(${name} PRIVATE KELMORO_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endfunction()

# kelmoro_runtime_files(TARGET name FILES file... [DESTINATION subfolder])
# Copies data files into the runtime folder (build/lib) whenever they change.
function(kelmoro_runtime_files)
  cmake_parse_arguments(R "" "TARGET;DESTINATION" "FILES" ${ARGN})
  set(outputs)
  foreach(file IN LISTS R_FILES)
    get_filename_component(name ${file} NAME)
    set(out ${KELMORO_RUNTIME_DIR}/${R_DESTINATION}/${name})
    add_custom_command(OUTPUT ${out} COMMAND ${CMAKE_COMMAND} -E copy_if_different ${file} ${out}
      DEPENDS ${file} VERBATIM)
    list(APPEND outputs ${out})
  endforeach()
  add_custom_target(${R_TARGET} ALL DEPENDS ${outputs})
endfunction()

# kelmoro_espeak_data_folder(VAR): the installed eSpeak data folder, as
# espeak-ng reports it ("Data at: ..."), for tests that name it.
function(kelmoro_espeak_data_folder var)
  set(folder /usr/lib/x86_64-linux-gnu/espeak-ng-data)
  execute_process(COMMAND espeak-ng --version OUTPUT_VARIABLE version ERROR_QUIET)
  if(version MATCHES "Data at: ([^\n]+)")
    string(STRIP "${CMAKE_MATCH_1}" folder)
  endif()
  set(${var} ${folder} PARENT_SCOPE)
endfunction()
