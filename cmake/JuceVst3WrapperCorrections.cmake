# JUCE 7.0.5's VST3 wrapper (juce_audio_plugin_client/VST3/juce_VST3_Wrapper.cpp) is built with
# two one-line corrections:
#
# - The run loops of the hosts' plug-in windows are kept in a std::multiset, one entry per open
#   view, and when a view goes it erases by key: every entry of that run loop goes at once. Hosts
#   that share one run loop among their windows (Ardour, JUCE's own host) then see every other
#   window of the plug-in stop (no repaint, no keys, no timers) until another one opens. Later
#   JUCE erases one entry only.
# - setComponentState tells the host of the new parameter values (restartComponent) while the
#   host is still inside its own state load. Ardour 7.3 holds a lock there that the call waits
#   on: a host preset recall freezes it. The call is posted to the message thread instead, so it
#   reaches the host after setComponentState has returned; the posted call holds the controller,
#   and a controller that has been terminated meanwhile has no handler and tells no one.
#
# At configure time the wrapper is copied into the build tree with the lines replaced, together
# with the format's unchanged entry file that includes it, and the plug-in's wrapper targets
# compile the copy instead of JUCE's. Nothing else in JUCE changes. A JUCE whose wrapper lacks a
# line exactly once stops the configure, so the corrections are looked at again with every other
# version.

set(QUARVANE_VST3_CLIENT_DIR "${QUARVANE_JUCE_MODULES_DIR}/juce_audio_plugin_client")
set(QUARVANE_VST3_FIXED_DIR "${PROJECT_BINARY_DIR}/juce_vst3_client")
set(QUARVANE_VST3_ENTRY "juce_audio_plugin_client_VST3.cpp")
set(QUARVANE_VST3_WRAPPER "VST3/juce_VST3_Wrapper.cpp")

# quarvane_correct_wrapper_line(WRONG RIGHT WHAT): replaces the wrapper's one line WRONG with RIGHT.
function(quarvane_correct_wrapper_line wrong right what)
    string(REPLACE "${wrong}" "" without_line "${quarvane_vst3_wrapper}")
    string(LENGTH "${quarvane_vst3_wrapper}" length_with)
    string(LENGTH "${without_line}" length_without)
    string(LENGTH "${wrong}" line_length)
    math(EXPR occurrences "(${length_with} - ${length_without}) / ${line_length}")

    if(NOT occurrences EQUAL 1)
        message(FATAL_ERROR "The VST3 wrapper in ${QUARVANE_VST3_CLIENT_DIR} is not JUCE 7.0.5's: "
                            "the ${what} line to correct was found ${occurrences} times instead of once.")
    endif()

    string(REPLACE "${wrong}" "${right}" corrected "${quarvane_vst3_wrapper}")
    set(quarvane_vst3_wrapper "${corrected}" PARENT_SCOPE)
endfunction()

file(READ "${QUARVANE_VST3_CLIENT_DIR}/${QUARVANE_VST3_WRAPPER}" quarvane_vst3_wrapper)

quarvane_correct_wrapper_line(
    "refreshAttachedEventLoop ([this, runLoop] { hostRunLoops.erase (runLoop); });"
    "refreshAttachedEventLoop ([this, runLoop] { if (const auto entry = hostRunLoops.find (runLoop); entry != hostRunLoops.end()) hostRunLoops.erase (entry); });"
    "run-loop")

quarvane_correct_wrapper_line(
    "handler->restartComponent (Vst::kParamValuesChanged);"
    "MessageManager::callAsync ([controller = VSTComSmartPtr<JuceVST3EditController> (this)] { if (auto* laterHandler = controller->getComponentHandler()) laterHandler->restartComponent (Vst::kParamValuesChanged); });"
    "state-restart")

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
