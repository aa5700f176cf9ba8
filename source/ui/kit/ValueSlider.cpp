/*
 * Reads typed value-box text strictly. The text is length-capped, trimmed, stripped of the
 * slider's unit suffix and parsed whole. Anything unreadable leaves the slider's value unchanged.
 */
#include "ui/kit/ValueSlider.h"

#include "services/DecimalNumber.h"

std::optional<double> ValueSlider::readTypedNumber (const juce::String& text, const juce::String& unit)
{
    constexpr int longestTypedNumber = 64;

    // The cap is checked before trimming, so a short number padded past 64 characters is refused
    // too.
    if (text.length() > longestTypedNumber)
        return std::nullopt;

    auto number = text.trim();
    const auto trimmedUnit = unit.trim();

    if (trimmedUnit.isNotEmpty() && number.endsWithIgnoreCase (trimmedUnit))
        number = number.dropLastCharacters (trimmedUnit.length());

    return DecimalNumber::read (number);
}

double ValueSlider::getValueFromText (const juce::String& text)
{
    if (const auto typed = readTypedNumber (text, getTextValueSuffix()))
        return juce::jlimit (getMinimum(), getMaximum(), *typed);

    return getValue();
}
