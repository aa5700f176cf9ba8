#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A thin separator line in the bars: one pixel of the outline colour, centred between the
    horizontal insets and shortened by the vertical inset at both ends. It takes no clicks.
*/
class VerticalDivider : public juce::Component
{
public:
    explicit VerticalDivider (float verticalInset = 8.0f, float horizontalInset = 4.0f);

    void paint (juce::Graphics&) override;

private:
    const float verticalInset;
    const float horizontalInset;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VerticalDivider)
};
