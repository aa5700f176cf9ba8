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
    add_compile_options(${quarvane_sanitizer_flags} -fno-omit-frame-pointer -g)
    add_link_options(${quarvane_sanitizer_flags})
endif()

if(QUARVANE_BUILD_FUZZERS)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "The fuzzers need clang")
    endif()
    # Coverage feedback for every object; only the fuzzer executables link libFuzzer's main.
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()
