include(GoogleTest)

# ravlin_add_gtest(<name> SOURCES <files...> [LIBS <targets...>] [LABEL <label>]
#                  [PREFIX <text>] [SERIAL])
#
# Builds one GoogleTest executable and registers its tests with CTest.  Every
# test program starts with the offscreen Qt platform, the fixture root in
# RAVLIN_TEST_DATA and the stub executables first on PATH (set up by
# tests/support/TestEnvironment.cpp, linked into each program, so a test
# binary run by hand behaves as under CTest).  Tests that need a real display
# carry the label "gui", long end-to-end runs the label "slow", tests that
# compare timings the label "perf"; all three are left out of the sanitizer
# pass.  PREFIX is put before each CTest name
# (for example "depth." so that "ctest -R depth" selects a program's tests).
# SERIAL runs the program's tests with no other test of the run beside them
# (RUN_SERIAL), for tests that time what they run.
function(ravlin_add_gtest name)
  cmake_parse_arguments(T "SERIAL" "LABEL;PREFIX" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES} "${PROJECT_SOURCE_DIR}/tests/support/TestEnvironment.cpp")
  target_compile_definitions(${name} PRIVATE
    RAVLIN_TEST_DATA_DEFAULT="${PROJECT_SOURCE_DIR}/tests/data"
    RAVLIN_STUB_DIR_DEFAULT="${RAVLIN_STUB_DIR}")
  # gtest_main comes first: libf2c.so carries a weak main of its own, and a
  # program that picked that one up would run no test and still exit 0.
  target_link_libraries(${name} PRIVATE GTest::gtest_main GTest::gtest GTest::gmock ${T_LIBS} ravlin_test_support)
  set(_label unit)
  if(T_LABEL)
    set(_label ${T_LABEL})
  endif()
  # SERIAL: no other test of the ctest run beside these (timings).
  set(_serial FALSE)
  if(T_SERIAL)
    set(_serial TRUE)
  endif()
  gtest_discover_tests(${name}
    TEST_PREFIX "${T_PREFIX}"
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS ${_label} TIMEOUT 300 RUN_SERIAL ${_serial})
endfunction()
