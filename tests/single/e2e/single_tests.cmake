# The whole single-orbit analysis through the main window generates its
# database with the synthetic-event program.
target_compile_definitions(ravlin_single_tests PRIVATE SYNTHETIC_EVENT_EXE="$<TARGET_FILE:synthetic-event>")
add_dependencies(ravlin_single_tests synthetic-event)
