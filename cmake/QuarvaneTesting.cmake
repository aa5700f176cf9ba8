# Helpers for the test executables.

# A GoogleTest executable that links the shared code; every TEST becomes its own CTest test.
# Test names containing "Concurrency" are the threaded ones that the TSan build runs.
function(quarvane_add_gtest target)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES;LABELS" ${ARGN})
    add_executable(${target} ${ARG_SOURCES})
    quarvane_link_shared_code(${target})
    quarvane_enable_warnings(${ARG_SOURCES})
    target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}/tests")
    target_link_libraries(${target} PRIVATE quarvane_test_support GTest::gtest GTest::gmock ${ARG_LIBRARIES})
    gtest_discover_tests(${target}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 60
        PROPERTIES LABELS "unit;${ARG_LABELS}" TIMEOUT 600)
endfunction()
