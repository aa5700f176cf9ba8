#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The header's product mark: five rounded bars, a separator and the product name with its
    first letter in the accent colour. A click on that letter calls onMarkClick (when set); any
    other click starts or stops a wobble of the bars.
*/
class Logo : public juce::Component,
             public juce::Timer
{
public:
    Logo() = default;

    std::function<void()> onMarkClick;
    std::function<void (bool)> onAnimationToggled;

    bool isAnimating() const noexcept { return animating; }
    float getPhase() const noexcept { return phase; }

    /** The accent letter's area, as last painted (empty before the first paint). */
    juce::Rectangle<float> getMarkArea() const noexcept { return markArea; }

    void mouseDown (const juce::MouseEvent&) override;
    bool hitTest (int x, int y) override;
    void timerCallback() override;
    void paint (juce::Graphics&) override;

private:
    bool animating = false;
    float phase = 0.0f;
    juce::Rectangle<float> markArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Logo)
};
