/*
 * Builds every usage event as a name plus text parameters through one helper, makeEvent, which
 * adds its single key and value only when the key is non-empty. pluginLoaded then appends the
 * operating system and format. Mode numbers are turned into fixed display strings here, so every
 * caller reports the same text for the same mode.
 */
#include "services/AnalyticsEvent.h"

namespace UsageEvents
{

namespace
{
    AnalyticsEvent makeEvent (const juce::String& name, const juce::String& key = {}, const juce::String& value = {})
    {
        AnalyticsEvent event { name, {} };

        // An empty key means no parameter, which is why editorOpened carries none.
        if (key.isNotEmpty())
            event.params.set (key, value);

        return event;
    }
}

AnalyticsEvent pluginLoaded (const juce::String& version, const juce::String& format)
{
    auto event = makeEvent ("plugin_loaded", "version", version);
    event.params.set ("os", operatingSystemName());
    event.params.set ("format", format);
    return event;
}

AnalyticsEvent editorOpened()
{
    return makeEvent ("editor_opened");
}

AnalyticsEvent viewModeChanged (int viewMode)
{
    // Any value other than 0 or 1, negative ones included, reports "Waterfall".
    const auto* mode = viewMode == 0 ? "Spectrum" : (viewMode == 1 ? "Oscilloscope" : "Waterfall");
    return makeEvent ("view_mode_changed", "mode", mode);
}

AnalyticsEvent channelModeChanged (int channelMode)
{
    static constexpr const char* names[] { "Mid/Side", "Left/Right", "Tonal/Transient", "Mono (L+R)" };
    // Values outside 0..3, such as −1 or 7, report names[0], "Mid/Side".
    const auto* mode = juce::isPositiveAndBelow (channelMode, 4) ? names[channelMode] : names[0];
    return makeEvent ("channel_mode_changed", "mode", mode);
}

AnalyticsEvent presetLoaded (const juce::String& presetName)
{
    return makeEvent ("preset_loaded", "name", presetName);
}

AnalyticsEvent presetSaved (const juce::String& presetName)
{
    return makeEvent ("preset_saved", "name", presetName);
}

juce::String operatingSystemName()
{
    using OS = juce::SystemStats;
    const auto type = OS::getOperatingSystemType();

    // The Linux value is tested as a bit before the exact-match switch, so any type carrying that
    // flag reports "Linux".
    if ((type & OS::Linux) != 0)
        return "Linux";

    switch (type)
    {
        case OS::Win2000:   return "Windows 2000";
        case OS::WinXP:     return "Windows XP";
        case OS::WinVista:  return "Windows Vista";
        case OS::Windows7:  return "Windows 7";
        case OS::Windows8_0: return "Windows 8.0";
        case OS::Windows8_1: return "Windows 8.1";
        case OS::Windows10: return "Windows 10";
        case OS::Windows11: return "Windows 11";
        // Every other type, macOS included, reports "Unknown OS".
        default:            return "Unknown OS";
    }
}

} // namespace UsageEvents
