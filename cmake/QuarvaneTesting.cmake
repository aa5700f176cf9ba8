# Helpers for the test executables.

# A sanitizer build runs its test executable in this many processes, each a share of the tests
# (GoogleTest's sharding), which run side by side.
set(QUARVANE_SANITIZER_TEST_SHARDS 4 CACHE STRING "Processes a sanitizer build's test run is shared out to")

# A GoogleTest executable that links the shared code. In a plain build every TEST becomes its
# own CTest test. A sanitizer build runs the executable in a few processes (CTest tests
# TARGET-shard-I), which spares the instrumented start-up and leak scan of hundreds: the address
# build runs every test, the thread build the threaded ones (names containing "Concurrency").
function(quarvane_add_gtest target)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES;LABELS" ${ARGN})
    add_executable(${target} ${ARG_SOURCES})
    quarvane_link_shared_code(${target})
    quarvane_enable_target_warnings(${target})
    quarvane_compile_in_batches(${target})
    target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}/tests")
    target_link_libraries(${target} PRIVATE quarvane_test_support GTest::gtest GTest::gmock ${ARG_LIBRARIES})
    if(QUARVANE_SANITIZER)
        set(filter)
        if(QUARVANE_SANITIZER STREQUAL "thread")
            set(filter --gtest_filter=*Concurrency*)
        endif()

        math(EXPR last_shard "${QUARVANE_SANITIZER_TEST_SHARDS} - 1")
        foreach(shard RANGE ${last_shard})
            add_test(NAME ${target}-shard-${shard} COMMAND ${target} ${filter})
            set_tests_properties(${target}-shard-${shard} PROPERTIES LABELS "unit;${ARG_LABELS}" TIMEOUT 2400
                ENVIRONMENT "GTEST_TOTAL_SHARDS=${QUARVANE_SANITIZER_TEST_SHARDS};GTEST_SHARD_INDEX=${shard}")
        endforeach()
    else()
        gtest_discover_tests(${target}
            DISCOVERY_MODE PRE_TEST
            DISCOVERY_TIMEOUT 60
            PROPERTIES LABELS "unit;${ARG_LABELS}" TIMEOUT 600)
    endif()
endfunction()

# Keeps in the list only the test sources that the thread build runs: those that name a
# "Concurrency" test (the thread build's filter). Files are read at configure time, and a thread
# build configures again when any of them changes, so a threaded test added anywhere is built.
function(quarvane_keep_threaded_test_sources list_var)
    set(threaded)
    foreach(source IN LISTS ${list_var})
        file(STRINGS "${source}" mentions REGEX "Concurrency")
        if(mentions)
            list(APPEND threaded "${source}")
        endif()
    endforeach()

    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${${list_var}})
    set(${list_var} ${threaded} PARENT_SCOPE)
endfunction()
