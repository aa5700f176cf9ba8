/*
 * Checks how ValueSlider turns text typed into its value box into a value. A whole-string number,
 * optionally followed by the dB suffix in any case, is clamped to the range; anything else leaves
 * the value at 10. After each entry the box must show the slider's own text for the resulting
 * value.
 */
#include "ui/kit/ValueSlider.h"

#include <gtest/gtest.h>

namespace
{
    /** The slider's value box, the label a person types into. */
    juce::Label* valueBoxOf (juce::Slider& slider)
    {
        // Returns the first Label among the children, or nullptr when there is none, which the
        // test asserts against.
        for (auto* child : slider.getChildren())
            if (auto* box = dynamic_cast<juce::Label*> (child))
                return box;

        return nullptr;
    }
}

TEST (ValueSlider, TypedTextReadsWholeAsANumberOrKeepsTheValue)
{
    struct Case { const char* typed; double expected; };
    constexpr double before = 10.0;

    // Range -60 .. 12, as the calibration level's box; the slider stands at 10 before each entry.
    const Case cases[] {
        { "-6", -6.0 }, { "+3", 3.0 }, { ".5", 0.5 }, { "2e0", 2.0 }, { " -2.5 ", -2.5 },
        { "-6 dB", -6.0 }, { "-6dB", -6.0 }, { "-6 db", -6.0 },
        { "1e3", 12.0 }, { "-1e3", -60.0 }, { "1e999", 12.0 }, { "-1e999", -60.0 },
        { "abc", before }, { "", before }, { "   ", before }, { "5k", before }, { "-", before },
        { ".", before }, { "3-", before }, { "--3", before }, { "1,5", before }, { "dB", before },
        { "nan", before }, { "inf", before }, { "0x10", before }, { "-6 Hz", before },
    };

    // Each case gets a new slider, so a value accepted in an earlier case cannot stand in for the
    // expected 10.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.typed).quoted());
        ValueSlider slider (juce::Slider::LinearHorizontal, juce::Slider::TextBoxRight);
        slider.setRange (-60.0, 12.0, 0.5);
        slider.setTextValueSuffix (" dB");
        slider.setValue (before, juce::dontSendNotification);

        auto* box = valueBoxOf (slider);
        ASSERT_NE (box, nullptr);
        // Sent synchronously, so the text has been parsed before the checks. "1e3" parses as 1000
        // and is clamped to 12, while "-6 Hz" has the wrong unit and keeps 10.
        box->setText (c.typed, juce::sendNotificationSync);

        EXPECT_DOUBLE_EQ (slider.getValue(), c.expected);
        // The box is rewritten to the formatted value even after rejected input, so no typed text
        // is left in it.
        EXPECT_EQ (box->getText(), slider.getTextFromValue (c.expected));
    }
}
