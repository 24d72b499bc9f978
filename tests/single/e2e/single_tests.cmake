# The whole single-orbit analysis through the main window generates its
# database with the synthetic-event program, compares its best solution with
# ravlin-batch's, and on a real X server starts the real viewers.
target_compile_definitions(ravlin_single_tests PRIVATE
  SYNTHETIC_EVENT_EXE="$<TARGET_FILE:synthetic-event>" RAVLIN_BATCH_EXE="$<TARGET_FILE:ravlin-batch>"
  GRISP_EXE="$<TARGET_FILE:grisp>" DEPTH_EXE="$<TARGET_FILE:depth>")
target_link_libraries(ravlin_single_tests PRIVATE ravlin_session_support)
add_dependencies(ravlin_single_tests synthetic-event ravlin-batch grisp depth)
# The same session on a real X server (screenshots in screenshots/xcb/).
add_test(NAME ravlin_single_x11_session
  COMMAND sh -c "command -v xvfb-run >/dev/null 2>&1 || { echo 'xvfb-run missing: the session of ravlin-single on X is skipped'; exit 77; }; QT_QPA_PLATFORM=xcb exec xvfb-run -a -s '-screen 0 1280x1024x24 -noreset' \"$0\" --gtest_filter=SingleEndToEnd.SyntheticThrustThroughTheWindowRecoversTheMechanism"
          $<TARGET_FILE:ravlin_single_tests>)
set_tests_properties(ravlin_single_x11_session PROPERTIES LABELS "x11;gui;e2e-slow" TIMEOUT 600 SKIP_RETURN_CODE 77)
