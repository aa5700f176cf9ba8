#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <string_view>

/** Number text from outside (a host state, a preset, the settings file, a target curve), read
    without trusting it.

    The form taken is [sign] digits [. digits] [(e|E) [sign] digits], with digits on at least one
    side of the point, at most maxDigits digits before and after it and at most maxExponentDigits
    in the exponent. Text of this form is also safe for JUCE's own reader, which every number
    stored as text in a value tree meets again later: that one overflows an int on a long exponent.
*/
namespace DecimalNumber
{
    constexpr int maxDigits = 40;
    constexpr int maxExponentDigits = 9;

    /** Whether the whole text has the bounded form above (no blanks around it). */
    bool hasBoundedForm (std::string_view text) noexcept;

    /** The value of text of the bounded form, blanks around it aside; nothing for other text.
        A value beyond a double's range reads as infinity with its sign, one too small for it
        as zero, as JUCE reads them.
    */
    std::optional<double> read (const juce::String& text);

    /** A var as JUCE converts it to a number, except that text counts only as a whole number of
        the bounded form, or as the words "nan" and "inf" (with a sign) that JUCE reads; any other
        text reads as 0, as a word does for JUCE.
    */
    double toDouble (const juce::var& value);
}
