#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The invisible click-catcher behind an open overlay panel: it paints nothing and reports
    a mouse-down through onClick.
*/
class PanelBackdrop : public juce::Component
{
public:
    PanelBackdrop() = default;

    std::function<void()> onClick;

    void mouseDown (const juce::MouseEvent&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PanelBackdrop)
};
