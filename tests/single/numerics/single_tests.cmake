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

# With gfortran at hand, a Fortran program reads the reference structure
# lines too, as an independent check of the ten-column reader.
find_program(RAVLIN_GFORTRAN gfortran)
if(RAVLIN_GFORTRAN)
  set(_reader "${CMAKE_CURRENT_BINARY_DIR}/read_ten_columns")
  add_custom_command(OUTPUT "${_reader}"
    COMMAND "${RAVLIN_GFORTRAN}" -O0 -o "${_reader}" "${CMAKE_CURRENT_LIST_DIR}/read_ten_columns.f90"
    DEPENDS "${CMAKE_CURRENT_LIST_DIR}/read_ten_columns.f90" VERBATIM)
  add_custom_target(single_read_ten_columns DEPENDS "${_reader}")
  add_dependencies(ravlin_single_tests single_read_ten_columns)
  target_compile_definitions(ravlin_single_tests PRIVATE RAVLIN_FORTRAN_TEN_COLUMN_READER="${_reader}")
endif()
