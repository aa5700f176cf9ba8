#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/** Typed reads of the user settings file, which anyone may have edited.

    A value is taken only when its whole text (blanks around it aside) has the form its type is
    written in: an integer within int's range (a bool is a non-zero integer), or a finite decimal
    number of DecimalNumber's bounded form. Anything else (a word, a number out of range, "nan", "inf") reads as absent, so the
    caller's default applies. JUCE's own conversions would read a word as 0, and a huge integer or
    a long exponent with undefined behaviour.
*/
namespace SettingsValue
{
    std::optional<int> findInt (const juce::PropertySet& settings, juce::StringRef key);
    std::optional<bool> findBool (const juce::PropertySet& settings, juce::StringRef key);
    std::optional<double> findNumber (const juce::PropertySet& settings, juce::StringRef key);

    /** A number that does not fit a float counts as unreadable, as a non-finite one does. */
    std::optional<float> findFloat (const juce::PropertySet& settings, juce::StringRef key);

    int readInt (const juce::PropertySet& settings, juce::StringRef key, int defaultValue);
    bool readBool (const juce::PropertySet& settings, juce::StringRef key, bool defaultValue);
    double readNumber (const juce::PropertySet& settings, juce::StringRef key, double defaultValue);
    float readFloat (const juce::PropertySet& settings, juce::StringRef key, float defaultValue);

    /** The integer a text starts with, read as C reads one: leading blanks, an optional sign, then
        the digits; the rest is ignored. No digits give 0; values beyond int's range saturate.
    */
    int parseLeadingInteger (juce::StringRef text) noexcept;
}
