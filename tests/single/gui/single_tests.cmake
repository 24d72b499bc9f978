# Window and dialog tests of the single-orbit forms run offscreen through
# the toolkit's test driver.
target_link_libraries(ravlin_single_tests PRIVATE vkit_testdriver)
