# JUCE's module headers take most of every translation unit's compile time (about 9 of 12 s for
# a typical test file), so the shared-code library and the programs with many sources of their
# own compile them once, as a precompiled header.
#
# ccache caches both the precompiled header and the objects built with it, as long as it may
# ignore the header's time stamps and predefined macros (its "sloppiness", set by the scripts).
set(QUARVANE_PRECOMPILED_JUCE_HEADERS
    <juce_audio_utils/juce_audio_utils.h>
    <juce_dsp/juce_dsp.h>
    <juce_gui_extra/juce_gui_extra.h>)

# quarvane_precompile_headers(target [HEADERS header...])
# Precompiles JUCE's headers (and any further headers given) for the target's own sources. JUCE's
# module sources, which reach a target through its JUCE modules, set their own switches before
# they include the module headers, so they are compiled without.
function(quarvane_precompile_headers target)
    cmake_parse_arguments(ARG "" "" "HEADERS" ${ARGN})
    target_precompile_headers(${target} PRIVATE ${QUARVANE_PRECOMPILED_JUCE_HEADERS} ${ARG_HEADERS})

    # The compiler takes a precompiled header only where the language switches match: the
    # header is built with the warnings of the sources that use it (-Wpedantic is one).
    get_target_property(binary_dir ${target} BINARY_DIR)
    set_source_files_properties("${binary_dir}/CMakeFiles/${target}.dir/cmake_pch.hxx.cxx"
        PROPERTIES COMPILE_OPTIONS "${QUARVANE_WARNING_FLAGS}")

    file(GLOB module_sources "${QUARVANE_JUCE_MODULES_DIR}/*/*.cpp")
    set_source_files_properties(${module_sources} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()
