# Window and dialog tests of the single-orbit forms run offscreen through
# the toolkit's test driver.
target_link_libraries(ravlin_single_tests PRIVATE vkit_testdriver)
target_compile_definitions(ravlin_single_tests PRIVATE RAVLIN_SCREENSHOT_DIR="${PROJECT_BINARY_DIR}/screenshots")
