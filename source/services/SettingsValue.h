#pragma once

#include <juce_core/juce_core.h>

/** Typed reads of the user settings file, which anyone may have edited.

    JUCE's own PropertySet conversions read a huge integer with undefined behaviour and hand out
    infinities and NaNs unchanged; these readers saturate integers to int's range and give the
    default for a number that is not finite. A text that is no number still reads as 0, as
    JUCE's conversion does, so the callers' clamps decide what it means.
*/
namespace SettingsValue
{
    /** The integer at the start of a text, read as C reads one: leading white space, an optional
        sign, then the digits. No digits give 0; values beyond int's range saturate.
    */
    int parseInteger (juce::StringRef text) noexcept;

    bool readBool (const juce::PropertySet& settings, juce::StringRef key, bool defaultValue);
    int readInt (const juce::PropertySet& settings, juce::StringRef key, int defaultValue);

    /** The stored number, or the default when the key is absent or its number is not finite. */
    double readNumber (const juce::PropertySet& settings, juce::StringRef key, double defaultValue);
}
