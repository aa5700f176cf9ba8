# The plug-in target. juce_add_plugin makes "Quarvane", the shared-code static library that holds
# our sources and JUCE's modules once, and the two deliverables that wrap it: Quarvane_VST3
# (Quarvane.vst3) and Quarvane_Standalone (the program Quarvane). Tests and benchmarks link the
# same shared-code library through quarvane_link_shared_code().
juce_add_plugin(Quarvane
    COMPANY_NAME "Pellucorde"
    COMPANY_WEBSITE "https://pellucorde.com"
    PRODUCT_NAME "Quarvane"
    VERSION ${PROJECT_VERSION}
    BUNDLE_ID "com.pellucorde.quarvane"
    PLUGIN_MANUFACTURER_CODE Plcd
    PLUGIN_CODE Qrvn
    FORMATS VST3 Standalone
    IS_SYNTH FALSE
    NEEDS_MIDI_INPUT FALSE
    NEEDS_MIDI_OUTPUT FALSE
    IS_MIDI_EFFECT FALSE
    EDITOR_WANTS_KEYBOARD_FOCUS TRUE
    VST3_CATEGORIES Fx
    COPY_PLUGIN_AFTER_BUILD FALSE
    NEEDS_CURL TRUE
    NEEDS_WEB_BROWSER FALSE)

# The deliverables compile JUCE's VST3 wrapper with two small corrections (run-loop bookkeeping,
# the parameter restart after a state load).
include(JuceVst3WrapperCorrections)

file(GLOB_RECURSE QUARVANE_SOURCES CONFIGURE_DEPENDS
    "${PROJECT_SOURCE_DIR}/source/*.cpp"
    "${PROJECT_SOURCE_DIR}/source/*.h")

# source/standalone/process: the standalone program's process alone, not the shared code.
list(FILTER QUARVANE_SOURCES EXCLUDE REGEX "/source/standalone/process/")
target_sources(Quarvane PRIVATE ${QUARVANE_SOURCES})
# Xlib's macros (KeyPress, None, Bool...) would leak into the files batched with it.
set_source_files_properties("${PROJECT_SOURCE_DIR}/source/ui/editor/WindowSight.cpp" PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
quarvane_enable_target_warnings(Quarvane)
quarvane_compile_in_batches(Quarvane)
# Sees Xlib's headers, whose macros (None, Bool, Status) must not reach any other file.
set_source_files_properties("${PROJECT_SOURCE_DIR}/source/ui/editor/HostWindowRoom.cpp"
                            "${PROJECT_SOURCE_DIR}/source/standalone/Monitors.cpp"
                            "${PROJECT_SOURCE_DIR}/source/standalone/WindowFrame.cpp"
                            "${PROJECT_SOURCE_DIR}/source/standalone/WindowSizeHints.cpp"
                            PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)

target_include_directories(Quarvane
    PUBLIC "${PROJECT_SOURCE_DIR}/source"
    SYSTEM PRIVATE "${QUARVANE_JUCE_MODULES_DIR}" "${QUARVANE_FFTW3_INCLUDE}")

# Module switches, public so that every target that links the shared code compiles JUCE's
# headers with the same configuration.
target_compile_definitions(Quarvane PUBLIC
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=1
    JUCE_USE_FLAC=0
    JUCE_USE_OGGVORBIS=0
    JUCE_VST3_CAN_REPLACE_VST2=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_ALSA=1
    JUCE_JACK=1
    JUCE_DSP_USE_STATIC_FFTW=1
    JUCE_MODAL_LOOPS_PERMITTED=1)

# The standalone program's application is our own (source/standalone/StandaloneApp); JUCE's
# wrapper then leaves its own out.
target_compile_definitions(Quarvane_Standalone PRIVATE JUCE_USE_CUSTOM_PLUGIN_STANDALONE_APP=1)
target_sources(Quarvane_Standalone PRIVATE "${PROJECT_SOURCE_DIR}/source/standalone/process/StartOfProcess.cpp")

target_link_libraries(Quarvane
    PRIVATE
        juce::juce_audio_utils
        juce::juce_dsp
        juce::juce_gui_extra
        X11::X11
    PUBLIC
        juce::juce_recommended_config_flags
        "${QUARVANE_FFTW3F_STATIC}"
        Threads::Threads)

# Gives an executable the shared code, with JUCE's headers configured as the library was built.
function(quarvane_link_shared_code target)
    target_link_libraries(${target} PRIVATE Quarvane)
    target_include_directories(${target} SYSTEM PRIVATE
        $<TARGET_PROPERTY:Quarvane,INCLUDE_DIRECTORIES>)
    target_compile_definitions(${target} PRIVATE
        $<TARGET_PROPERTY:Quarvane,COMPILE_DEFINITIONS>)
endfunction()

# Usage analytics: the Measurement Protocol property this build reports to. Both are empty by
# default, and a build without them sends no usage events at all. They reach the code through a
# generated header rather than the compiler's command lines, so the secret never shows in a
# build log; nothing prints it.
set(QUARVANE_ANALYTICS_MEASUREMENT_ID "" CACHE STRING
    "Usage analytics measurement id (G- and ten upper-case letters or digits); empty sends nothing")
set(QUARVANE_ANALYTICS_API_SECRET "" CACHE STRING
    "Usage analytics API secret (22 letters or digits); empty sends nothing")
mark_as_advanced(QUARVANE_ANALYTICS_MEASUREMENT_ID QUARVANE_ANALYTICS_API_SECRET)

if(QUARVANE_ANALYTICS_MEASUREMENT_ID AND NOT QUARVANE_ANALYTICS_MEASUREMENT_ID MATCHES "^G-[A-Z0-9]+$")
    message(FATAL_ERROR "QUARVANE_ANALYTICS_MEASUREMENT_ID must be G- followed by upper-case letters and digits")
endif()

if(QUARVANE_ANALYTICS_API_SECRET AND NOT QUARVANE_ANALYTICS_API_SECRET MATCHES "^[A-Za-z0-9_-]+$")
    message(FATAL_ERROR "QUARVANE_ANALYTICS_API_SECRET must hold only letters, digits, '-' and '_'")
endif()

configure_file("${PROJECT_SOURCE_DIR}/cmake/AnalyticsProperty.h.in"
               "${PROJECT_BINARY_DIR}/generated/AnalyticsProperty.h" @ONLY)
target_include_directories(Quarvane PRIVATE "${PROJECT_BINARY_DIR}/generated")
