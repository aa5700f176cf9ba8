# JUCE 7.0.5's VST3 wrapper (juce_audio_plugin_client/VST3/juce_VST3_Wrapper.cpp) keeps the run
# loops of the hosts' plug-in windows in a std::multiset, one entry per open view, and when a view
# goes it erases by key: every entry of that run loop goes at once. Hosts that share one run loop
# among their windows (Ardour, JUCE's own host) then see every other window of the plug-in stop
# (no repaint, no keys, no timers) until another one opens. Later JUCE erases one entry only.
#
# The plug-in is built with that one-line correction: at configure time the wrapper is copied into
# the build tree with the line replaced, together with the format's unchanged entry file that
# includes it, and the plug-in's wrapper targets compile the copy instead of JUCE's. Nothing else
# in JUCE changes. A JUCE whose wrapper lacks the line exactly once stops the configure, so the
# correction is looked at again with every other version.

set(QUARVANE_VST3_CLIENT_DIR "${QUARVANE_JUCE_MODULES_DIR}/juce_audio_plugin_client")
set(QUARVANE_VST3_FIXED_DIR "${PROJECT_BINARY_DIR}/juce_vst3_client")
set(QUARVANE_VST3_ENTRY "juce_audio_plugin_client_VST3.cpp")
set(QUARVANE_VST3_WRAPPER "VST3/juce_VST3_Wrapper.cpp")

set(quarvane_run_loop_erase_all
    "refreshAttachedEventLoop ([this, runLoop] { hostRunLoops.erase (runLoop); });")
set(quarvane_run_loop_erase_one
    "refreshAttachedEventLoop ([this, runLoop] { if (const auto entry = hostRunLoops.find (runLoop); entry != hostRunLoops.end()) hostRunLoops.erase (entry); });")

file(READ "${QUARVANE_VST3_CLIENT_DIR}/${QUARVANE_VST3_WRAPPER}" quarvane_vst3_wrapper)
string(REPLACE "${quarvane_run_loop_erase_all}" "" quarvane_vst3_without_line "${quarvane_vst3_wrapper}")
string(LENGTH "${quarvane_vst3_wrapper}" quarvane_length_with)
string(LENGTH "${quarvane_vst3_without_line}" quarvane_length_without)
string(LENGTH "${quarvane_run_loop_erase_all}" quarvane_line_length)
math(EXPR quarvane_occurrences "(${quarvane_length_with} - ${quarvane_length_without}) / ${quarvane_line_length}")

if(NOT quarvane_occurrences EQUAL 1)
    message(FATAL_ERROR "The VST3 wrapper in ${QUARVANE_VST3_CLIENT_DIR} is not JUCE 7.0.5's: "
                        "the run-loop line to correct was found ${quarvane_occurrences} times instead of once.")
endif()

string(REPLACE "${quarvane_run_loop_erase_all}" "${quarvane_run_loop_erase_one}" quarvane_vst3_wrapper "${quarvane_vst3_wrapper}")
file(WRITE "${QUARVANE_VST3_FIXED_DIR}/${QUARVANE_VST3_WRAPPER}.new" "${quarvane_vst3_wrapper}")
# Written only when it differs, so that a new configure does not rebuild the wrapper.
file(COPY_FILE "${QUARVANE_VST3_FIXED_DIR}/${QUARVANE_VST3_WRAPPER}.new" "${QUARVANE_VST3_FIXED_DIR}/${QUARVANE_VST3_WRAPPER}" ONLY_IF_DIFFERENT)
file(REMOVE "${QUARVANE_VST3_FIXED_DIR}/${QUARVANE_VST3_WRAPPER}.new")
file(COPY_FILE "${QUARVANE_VST3_CLIENT_DIR}/${QUARVANE_VST3_ENTRY}" "${QUARVANE_VST3_FIXED_DIR}/${QUARVANE_VST3_ENTRY}" ONLY_IF_DIFFERENT)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${QUARVANE_VST3_CLIENT_DIR}/${QUARVANE_VST3_WRAPPER}")

# Every wrapper target takes all of the client's entry files (each builds only its own format), so
# the entry file is swapped in each. The copy's includes of "../utility/..." resolve against
# JUCE's folder, and like JUCE's other sources it is not held to our warnings.
foreach(format VST3 Standalone)
    get_target_property(quarvane_client_sources juce_audio_plugin_client_${format} INTERFACE_SOURCES)
    list(TRANSFORM quarvane_client_sources REPLACE "^${QUARVANE_VST3_CLIENT_DIR}/${QUARVANE_VST3_ENTRY}$"
                                                   "${QUARVANE_VST3_FIXED_DIR}/${QUARVANE_VST3_ENTRY}")
    if(NOT "${QUARVANE_VST3_FIXED_DIR}/${QUARVANE_VST3_ENTRY}" IN_LIST quarvane_client_sources)
        message(FATAL_ERROR "JUCE's ${format} wrapper target does not compile ${QUARVANE_VST3_ENTRY} as JUCE 7.0.5's does.")
    endif()
    set_target_properties(juce_audio_plugin_client_${format} PROPERTIES INTERFACE_SOURCES "${quarvane_client_sources}")
    target_include_directories(juce_audio_plugin_client_${format} SYSTEM INTERFACE "${QUARVANE_VST3_CLIENT_DIR}/VST3")
endforeach()

set_source_files_properties("${QUARVANE_VST3_FIXED_DIR}/${QUARVANE_VST3_ENTRY}"
                            PROPERTIES COMPILE_OPTIONS -w SKIP_UNITY_BUILD_INCLUSION ON)
