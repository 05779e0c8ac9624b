# Tests of a Windows build run under Wine: wine-run is the emulator CMake
# runs the test programs with, in a Wine prefix of the build's own.  The
# fixture `wine` sets the prefix up before the first of them and keeps one
# wineserver running until the last has ended; every test that runs a
# Windows program requires it (GAGESTACK_TEST_PROPERTIES, for
# gtest_discover_tests and set_tests_properties).
find_program(WINE_PROGRAM wine REQUIRED)
find_program(WINESERVER_PROGRAM wineserver REQUIRED)
configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.in ${PROJECT_BINARY_DIR}/wine-run @ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_BINARY_DIR}/wine-run)

add_test(NAME wine_start COMMAND ${PROJECT_BINARY_DIR}/wine-run --start)
add_test(NAME wine_stop COMMAND ${PROJECT_BINARY_DIR}/wine-run --stop)
set_tests_properties(wine_start PROPERTIES FIXTURES_SETUP wine)
set_tests_properties(wine_stop PROPERTIES FIXTURES_CLEANUP wine)
set(GAGESTACK_TEST_PROPERTIES FIXTURES_REQUIRED wine)
# The unit tests' runs say a status other than 0 (wine-run), since CTest
# shows only their output.
set(GAGESTACK_UNIT_TEST_PROPERTIES ${GAGESTACK_TEST_PROPERTIES} ENVIRONMENT WINE_RUN_SAY_STATUS=1)
