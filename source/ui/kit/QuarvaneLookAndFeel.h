#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The program's look-and-feel: JUCE's stock components restyled to the theme palette, and
    one face for every text, the embedded JetBrains Mono Regular (or, when that cannot be
    loaded, the monospace family of getMonoFontFamily()).

    Shared through getSharedLookAndFeel(), which also makes it JUCE's default so that every
    component and dialog of the program picks it up.
*/
class QuarvaneLookAndFeel : public juce::LookAndFeel_V4
{
public:
    QuarvaneLookAndFeel() = default;
    ~QuarvaneLookAndFeel() override;

    /** Copies the palette's colours into this look-and-feel and its JUCE colour ids. Call it
        after setTheme(), then make the components re-read their colours.
    */
    void applyPalette();

    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&,
                           bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawTickBox (juce::Graphics&, juce::Component&, float x, float y, float w, float h,
                      bool ticked, bool isEnabled,
                      bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPos, float minSliderPos, float maxSliderPos,
                           juce::Slider::SliderStyle, juce::Slider&) override;
    int getSliderThumbRadius (juce::Slider&) override;
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPosProportional, float rotaryStartAngle,
                           float rotaryEndAngle, juce::Slider&) override;

    /** The icon inside the window, beside the title (see AlertBoxPainting). */
    void drawAlertBox (juce::Graphics&, juce::AlertWindow&, const juce::Rectangle<int>& textArea,
                       juce::TextLayout&) override;

private:
    // Copies of palette entries, taken by applyPalette().
    juce::Colour background, border, outline, controlBlue, textSecondary, textMuted, surface;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuarvaneLookAndFeel)
};
