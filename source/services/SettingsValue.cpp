#include "services/SettingsValue.h"

#include <cmath>
#include <limits>

namespace SettingsValue
{

int parseInteger (juce::StringRef text) noexcept
{
    auto p = text.text.findEndOfWhitespace();
    const auto negative = *p == '-';

    if (*p == '-' || *p == '+')
        ++p;

    // Accumulated as a magnitude one past int's maximum at most, so nothing can overflow.
    constexpr auto limit = static_cast<juce::int64> (std::numeric_limits<int>::max()) + 1;
    juce::int64 magnitude = 0;

    for (auto c = *p; c >= '0' && c <= '9'; c = *++p)
        magnitude = juce::jmin (limit, magnitude * 10 + (c - '0'));

    const auto value = negative ? -magnitude : magnitude;
    return static_cast<int> (juce::jlimit<juce::int64> (std::numeric_limits<int>::min(),
                                                        std::numeric_limits<int>::max(),
                                                        value));
}

bool readBool (const juce::PropertySet& settings, juce::StringRef key, bool defaultValue)
{
    return settings.containsKey (key) ? parseInteger (settings.getValue (key)) != 0 : defaultValue;
}

int readInt (const juce::PropertySet& settings, juce::StringRef key, int defaultValue)
{
    return settings.containsKey (key) ? parseInteger (settings.getValue (key)) : defaultValue;
}

double readNumber (const juce::PropertySet& settings, juce::StringRef key, double defaultValue)
{
    if (! settings.containsKey (key))
        return defaultValue;

    const auto value = settings.getValue (key).getDoubleValue();
    return std::isfinite (value) ? value : defaultValue;
}

} // namespace SettingsValue
