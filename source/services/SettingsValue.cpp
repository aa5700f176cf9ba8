/*
 * Reads typed values from a PropertySet by taking each stored text whole and refusing anything not
 * in the expected form. Integers go through skipSign and readMagnitude, and parseInt then requires
 * that the whole trimmed text is used and that the value fits int. Decimals go to
 * DecimalNumber::read and must be finite. The find functions give nothing for an absent or
 * unreadable key, and the read functions put the caller's default in its place.
 * parseLeadingInteger uses the same digit reader but saturates instead of refusing.
 */
#include "services/SettingsValue.h"

#include "services/DecimalNumber.h"

#include <cmath>
#include <limits>

namespace SettingsValue
{

namespace
{
    using Pointer = juce::String::CharPointerType;

    // The bounds are widened to int64 so that a magnitude can be negated and compared before it is
    // narrowed to int.
    constexpr auto intMin = static_cast<juce::int64> (std::numeric_limits<int>::min());
    constexpr auto intMax = static_cast<juce::int64> (std::numeric_limits<int>::max());

    bool isDigit (juce::juce_wchar c) noexcept   { return c >= '0' && c <= '9'; }

    bool skipSign (Pointer& p) noexcept
    {
        const auto negative = *p == '-';

        if (*p == '-' || *p == '+')
            ++p;

        return negative;
    }

    // The digits at p as a magnitude, capped one past int's range so that nothing overflows.
    juce::int64 readMagnitude (Pointer& p) noexcept
    {
        juce::int64 magnitude = 0;

        for (; isDigit (*p); ++p)
            magnitude = juce::jmin (intMax + 2, magnitude * 10 + (*p - '0'));

        return magnitude;
    }

    std::optional<int> parseInt (const juce::String& text)
    {
        const auto trimmed = text.trim();
        auto p = trimmed.getCharPointer();
        const auto negative = skipSign (p);

        // A lone sign or an empty text is refused here, so "" and "-" never read as 0.
        if (! isDigit (*p))
            return std::nullopt;

        const auto magnitude = readMagnitude (p);
        const auto value = negative ? -magnitude : magnitude;

        // Anything left after the digits makes the text unreadable. So "12px" and "1.5" give
        // nothing, and so does "2147483648", which is one beyond intMax.
        if (! p.isEmpty() || value < intMin || value > intMax)
            return std::nullopt;

        return static_cast<int> (value);
    }

    std::optional<double> parseNumber (const juce::String& text)
    {
        const auto value = DecimalNumber::read (text);
        return value.has_value() && std::isfinite (*value) ? value : std::nullopt;
    }
}

std::optional<int> findInt (const juce::PropertySet& settings, juce::StringRef key)
{
    return settings.containsKey (key) ? parseInt (settings.getValue (key)) : std::nullopt;
}

std::optional<bool> findBool (const juce::PropertySet& settings, juce::StringRef key)
{
    if (const auto value = findInt (settings, key))
        return *value != 0;

    return std::nullopt;
}

std::optional<double> findNumber (const juce::PropertySet& settings, juce::StringRef key)
{
    return settings.containsKey (key) ? parseNumber (settings.getValue (key)) : std::nullopt;
}

std::optional<float> findFloat (const juce::PropertySet& settings, juce::StringRef key)
{
    // A finite double beyond float's largest value is refused rather than turned into infinity.
    // For example, 1e39 is above roughly 3.4e38.
    if (const auto value = findNumber (settings, key); value && std::abs (*value) <= std::numeric_limits<float>::max())
        return static_cast<float> (*value);

    return std::nullopt;
}

int readInt (const juce::PropertySet& settings, juce::StringRef key, int defaultValue)
{
    return findInt (settings, key).value_or (defaultValue);
}

bool readBool (const juce::PropertySet& settings, juce::StringRef key, bool defaultValue)
{
    return findBool (settings, key).value_or (defaultValue);
}

double readNumber (const juce::PropertySet& settings, juce::StringRef key, double defaultValue)
{
    return findNumber (settings, key).value_or (defaultValue);
}

float readFloat (const juce::PropertySet& settings, juce::StringRef key, float defaultValue)
{
    return findFloat (settings, key).value_or (defaultValue);
}

int parseLeadingInteger (juce::StringRef text) noexcept
{
    auto p = text.text.findEndOfWhitespace();
    const auto negative = skipSign (p);
    const auto magnitude = readMagnitude (p);
    // Saturates instead of refusing. "-99999999999" caps at 2147483649, is negated and is then
    // clamped to intMin. A text without digits leaves magnitude at 0 and gives 0.
    return static_cast<int> (juce::jlimit (intMin, intMax, negative ? -magnitude : magnitude));
}

} // namespace SettingsValue
