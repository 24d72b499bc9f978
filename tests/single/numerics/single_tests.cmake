# The single-orbit numerical routines' tests use the writers of the
# attenuation and inversion inputs of the main program's tests.  The link
# map (with its cross reference table) shows which object defines each
# routine of the program.
target_sources(ravlin_single_tests PRIVATE
  "${PROJECT_SOURCE_DIR}/tests/attenuation/QjwqInput.cpp" "${PROJECT_SOURCE_DIR}/tests/inversion/TorvixFixture.cpp")
target_include_directories(ravlin_single_tests PRIVATE
  "${PROJECT_SOURCE_DIR}/tests/attenuation" "${PROJECT_SOURCE_DIR}/tests/inversion")
target_link_options(ravlin_single_tests PRIVATE "LINKER:-Map=$<TARGET_FILE:ravlin_single_tests>.map" "LINKER:--cref")
add_test(NAME single_numerics.FormsComeFromSingleOrbitObjects
  COMMAND sh "${CMAKE_CURRENT_LIST_DIR}/check_single_symbols.sh" "$<TARGET_FILE:ravlin_single_tests>"
          "$<TARGET_FILE:ravlin_single_tests>.map")
set_tests_properties(single_numerics.FormsComeFromSingleOrbitObjects PROPERTIES LABELS unit)
