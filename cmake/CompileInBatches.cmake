# Most of a source file's compile time goes to the headers it includes (JUCE's module headers,
# and GoogleTest's in the tests: about 9 of a test file's 11 s), so a target's own sources are
# compiled in batches of a dozen, each batch one translation unit that reads the headers once.
#
# Names at file scope, in anonymous namespaces too, must therefore differ from one source file to
# the next within a target. Its warnings are the target's (quarvane_enable_target_warnings), as a
# source with options of its own would stay out of the batches.
#
# A build with QUARVANE_BATCH_SIZE=0 compiles each target's sources as one batch, which shows
# every clash of names at once.
set(QUARVANE_BATCH_SIZE 12 CACHE STRING "Source files a batch compiles together (0: all of a target's)")

function(quarvane_compile_in_batches target)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${QUARVANE_BATCH_SIZE})
    # GCC takes every file of a batch but the first for a header, and would warn of each class
    # that uses a type of its file's anonymous namespace.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()

    # JUCE's module sources, which reach a target through its JUCE modules, each stay a
    # translation unit of their own and are not held to our warnings.
    file(GLOB module_sources "${QUARVANE_JUCE_MODULES_DIR}/*/*.cpp")
    set_source_files_properties(${module_sources} PROPERTIES COMPILE_OPTIONS -w SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()
