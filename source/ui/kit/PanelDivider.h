#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The draggable line between the view area and the side column. A drag reports the
    horizontal movement since the last event in logical pixels, positive to the left.
*/
class PanelDivider : public juce::Component
{
public:
    PanelDivider() = default;

    std::function<void (float)> onDrag;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

private:
    float screenX (const juce::MouseEvent&) const;

    float lastX = 0.0f;
    bool hovered = false;
    bool dragging = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PanelDivider)
};
