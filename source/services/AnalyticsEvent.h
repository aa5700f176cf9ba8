#pragma once

#include <juce_core/juce_core.h>

/** One usage event: a name from the table below and its text parameters, in the order added. */
struct AnalyticsEvent
{
    juce::String name;
    juce::StringPairArray params;
};

/** Every usage event the program sends, built in one place so that each is named and
    parameterised the same wherever it is reported.
*/
namespace UsageEvents
{
    /** "plugin_loaded": the program's version, the operating system and the deliverable's format. */
    AnalyticsEvent pluginLoaded (const juce::String& version, const juce::String& format);

    /** "editor_opened", no parameters. */
    AnalyticsEvent editorOpened();

    /** "view_mode_changed": "Spectrum" (0), "Oscilloscope" (1) or "Waterfall" (any other). */
    AnalyticsEvent viewModeChanged (int viewMode);

    /** "channel_mode_changed": "Left/Right" (1), "Tonal/Transient" (2), "Mono (L+R)" (3), or
        "Mid/Side" (0 and any unknown value).
    */
    AnalyticsEvent channelModeChanged (int channelMode);

    /** "preset_loaded" and "preset_saved", with the preset's "name". */
    AnalyticsEvent presetLoaded (const juce::String& presetName);
    AnalyticsEvent presetSaved (const juce::String& presetName);

    /** The operating system's name as the events report it ("Linux" here). */
    juce::String operatingSystemName();
}
