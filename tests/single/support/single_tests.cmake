# The single-orbit fixture is written with the record tests' table writer;
# the list tests build record tables in memory with the project tests'
# helper.
target_sources(ravlin_single_tests PRIVATE "${PROJECT_SOURCE_DIR}/tests/project/RecordTableHelper.cpp")
target_include_directories(ravlin_single_tests PRIVATE "${PROJECT_SOURCE_DIR}/tests/project")
target_link_libraries(ravlin_single_tests PRIVATE record_fixture)
target_include_directories(ravlin_single_tests PRIVATE "${CMAKE_CURRENT_LIST_DIR}")
