# QUARVANE_SANITIZER selects an instrumented build of everything, JUCE included:
#   ""        plain build
#   "address" AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer
#   "thread"  ThreadSanitizer
set(QUARVANE_SANITIZER "" CACHE STRING "Sanitizer build: empty, address or thread")
set_property(CACHE QUARVANE_SANITIZER PROPERTY STRINGS "" address thread)

if(QUARVANE_SANITIZER STREQUAL "address")
    set(quarvane_sanitizer_flags -fsanitize=address,undefined -fno-sanitize-recover=undefined
                                 -fno-sanitize=vptr,function)
elseif(QUARVANE_SANITIZER STREQUAL "thread")
    set(quarvane_sanitizer_flags -fsanitize=thread)
elseif(NOT QUARVANE_SANITIZER STREQUAL "")
    message(FATAL_ERROR "Unknown QUARVANE_SANITIZER '${QUARVANE_SANITIZER}'")
endif()

if(quarvane_sanitizer_flags)
    # Line tables are all that the sanitizers' reports need to name files and lines; full debug
    # information would make every object twice as large and each compile slower. Given last,
    # they replace the build type's -g.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        set(quarvane_sanitizer_debug_info -gline-tables-only)
    else()
        set(quarvane_sanitizer_debug_info -g1)
    endif()
    add_compile_options(${quarvane_sanitizer_flags} -fno-omit-frame-pointer ${quarvane_sanitizer_debug_info})
    add_link_options(${quarvane_sanitizer_flags})
endif()

if(QUARVANE_BUILD_FUZZERS)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "The fuzzers need clang")
    endif()
    # Coverage feedback for every object; only the fuzzer executables link libFuzzer's main.
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()
