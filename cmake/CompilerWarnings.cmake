# Warnings for the project's own sources. JUCE's headers are included as system headers, so
# only our code is held to these.
set(QUARVANE_WARNING_FLAGS
    -Wall -Wextra -Wpedantic -Wshadow -Wsign-compare -Wunused-parameter -Wuninitialized
    -Woverloaded-virtual -Wreorder -Wzero-as-null-pointer-constant -Wnon-virtual-dtor
    -Wcast-align -Wunreachable-code)

function(quarvane_enable_warnings)
    set_source_files_properties(${ARGN} PROPERTIES COMPILE_OPTIONS "${QUARVANE_WARNING_FLAGS}")
endfunction()

# For a target whose sources are all ours. Unlike flags on single sources, these let the target's
# sources be compiled together in a unity build.
function(quarvane_enable_target_warnings target)
    target_compile_options(${target} PRIVATE ${QUARVANE_WARNING_FLAGS})
endfunction()
