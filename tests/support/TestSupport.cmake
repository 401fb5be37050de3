# Helpers shared by the test suites: the recording sound output (header-only).
# Include this file or add this directory; either may happen more than once.
include_guard(GLOBAL)
add_library(vantusav_test_support INTERFACE)
target_include_directories(vantusav_test_support INTERFACE ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(vantusav_test_support INTERFACE vantusav_sound)

# A fresh directory per test.
add_library(vantusav_test_tempdir STATIC ${CMAKE_CURRENT_LIST_DIR}/TempDirTest.cpp)
target_include_directories(vantusav_test_tempdir PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(vantusav_test_tempdir PUBLIC GTest::gtest)
