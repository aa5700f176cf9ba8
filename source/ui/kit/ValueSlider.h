#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

/** A slider whose value box reads what a person types as a whole number or nothing.

    JUCE's own box keeps only the leading digits, points and minus signs of the text and reads
    the rest, or an empty box, as 0, so a typo became an extreme value once clamped. Here a
    number as a person types it ("-6", "+3", ".5", "1e3", optionally followed by the box's own
    unit) reads as that number, clamped to the range; any other text, or none, keeps the value
    the slider has, and the box shows that value again. This reading replaces whatever
    valueFromTextFunction holds (a parameter attachment's too). Every value box of the program
    is one of these.
*/
class ValueSlider : public juce::Slider
{
public:
    using juce::Slider::Slider;

    /** The number in the typed text, read whole; an optional unit after it (case ignored,
        blanks around either allowed) is left out. Nothing when the text is anything else, or
        too long to be a typed number.
    */
    static std::optional<double> readTypedNumber (const juce::String& text, const juce::String& unit);

    double getValueFromText (const juce::String& text) override;
};
