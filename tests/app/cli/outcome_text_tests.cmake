# The texts of the commands, as units: no executable, no display.
add_executable(app_outcome_text_tests ${CMAKE_CURRENT_SOURCE_DIR}/outcome_text_test.cpp
                                      ${CMAKE_CURRENT_SOURCE_DIR}/terminal_text_test.cpp)
target_link_libraries(app_outcome_text_tests PRIVATE tilvar_cli GTest::gtest GTest::gtest_main
                      tilvar_warnings)
gtest_discover_tests(app_outcome_text_tests PROPERTIES LABELS "app" DISCOVERY_TIMEOUT 60)
