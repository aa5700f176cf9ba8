#pragma once

#include <juce_gui_extra/juce_gui_extra.h>

#include <functional>

/** A colour chip with an optional label. A click opens a colour selector in a call-out box
    (inside the editor's content root when there is one); each change there becomes the
    swatch's colour, always opaque, and is reported through onColourChanged.
*/
class ColourSwatch : public juce::Component,
                     private juce::ChangeListener
{
public:
    explicit ColourSwatch (juce::Colour colour = juce::Colours::black, const juce::String& label = {});
    ~ColourSwatch() override;

    std::function<void (juce::Colour)> onColourChanged;

    void setSwatchColour (juce::Colour);
    juce::Colour getSwatchColour() const noexcept { return colour; }

    void setLabel (const juce::String&);

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    juce::Colour colour;
    juce::String label;

    // The selector of an open call-out box, which owns it; cleared by JUCE when the box closes.
    juce::Component::SafePointer<juce::ColourSelector> openSelector;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ColourSwatch)
};
