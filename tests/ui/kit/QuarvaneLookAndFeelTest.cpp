/*
 * Checks the program's shared look-and-feel. getSharedLookAndFeel hands out one shared holder
 * whose look-and-feel is JUCE's default while any holder is alive, and JUCE's own default returns
 * when the last one goes. Most tests use the fixture's holder through lookAndFeel and switch
 * palettes with useTheme. They check the colour each colour id gets, that every font resolves to
 * one embedded regular face, and how buttons, tick boxes and sliders are drawn.
 */
#include "ui/kit/MonoFont.h"
#include "ui/kit/QuarvaneLnfHolder.h"
#include "ui/kit/ThemePalette.h"

#include "ui/kit/KitTestSupport.h"

using namespace KitTest;

namespace
{
    struct QuarvaneLookAndFeelTest : KitFixture {};

    // Wraps a palette's ARGB value as a juce::Colour for the comparisons.
    juce::Colour palette (juce::uint32 argb) { return juce::Colour (argb); }
}

TEST (QuarvaneLnfHolderLifetime, SharedWhileHeldThenJuceDefaultReturns)
{
    auto& juceDefault = juce::LookAndFeel::getDefaultLookAndFeel();
    // The test asserts, rather than assumes, that JUCE's own default is installed when it starts.
    ASSERT_EQ (dynamic_cast<QuarvaneLookAndFeel*> (&juceDefault), nullptr);

    {
        auto first = getSharedLookAndFeel();
        auto second = getSharedLookAndFeel();
        // Both calls share one holder, so every editor draws with the same instance.
        EXPECT_EQ (first, second);
        EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), &first->lookAndFeel);

        first.reset(); // one editor closes: the other keeps the look-and-feel
        EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), &second->lookAndFeel);
    }

    // With both holders gone, JUCE's own default is back.
    EXPECT_EQ (dynamic_cast<QuarvaneLookAndFeel*> (&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);

    // A fresh holder takes the palette of that moment.
    setTheme (1);
    {
        const auto fresh = getSharedLookAndFeel();
        // The holder reads the palette of the theme set when it is made.
        EXPECT_EQ (fresh->lookAndFeel.findColour (juce::ResizableWindow::backgroundColourId), palette (0xffffffff));
    }
    // Leaves the theme at 2 after the test.
    setTheme (2);
}

TEST_F (QuarvaneLookAndFeelTest, ApplyPaletteSetsEveryColourIdOfTheTheme)
{
    for (const auto theme : themes)
    {
        useTheme (theme);
        SCOPED_TRACE (theme);

        const auto background = palette (ThemePalette::background), border = palette (ThemePalette::border);
        const auto outline = palette (ThemePalette::outline), blue = palette (ThemePalette::controlBlue);
        const auto secondary = palette (ThemePalette::textSecondary), muted = palette (ThemePalette::textMuted);
        const auto surface = palette (ThemePalette::surface);
        // Keeps a colour's RGB and replaces its alpha byte, so withAlpha (blue, 0x38) is the
        // control blue at alpha 0x38.
        const auto withAlpha = [] (juce::Colour c, int alpha) { return juce::Colour ((c.getARGB() & 0xffffffu) | (juce::uint32 (alpha) << 24)); };

        // Text ids take textSecondary, fields and lists the surface colour, and selections and
        // highlights a translucent control blue; the text box outline is fully transparent and the
        // popup background is 0.08 brighter than the window's.
        const std::pair<int, juce::Colour> expected[] {
            { juce::ResizableWindow::backgroundColourId, background },
            { juce::Slider::thumbColourId, blue },
            { juce::Slider::trackColourId, outline },
            { juce::Slider::backgroundColourId, border },
            { juce::Slider::textBoxTextColourId, secondary },
            { juce::Slider::textBoxBackgroundColourId, surface },
            { juce::Slider::textBoxOutlineColourId, juce::Colour (0x00000000) },
            { juce::Label::textColourId, secondary },
            { juce::ToggleButton::textColourId, secondary },
            { juce::ToggleButton::tickColourId, blue },
            { juce::ToggleButton::tickDisabledColourId, muted },
            { juce::ComboBox::backgroundColourId, surface },
            { juce::ComboBox::textColourId, secondary },
            { juce::ComboBox::outlineColourId, outline },
            { juce::ComboBox::buttonColourId, withAlpha (blue, 0x38) },
            { juce::ComboBox::arrowColourId, blue.brighter (0.35f) },
            { juce::PopupMenu::backgroundColourId, background.brighter (0.08f) },
            { juce::PopupMenu::textColourId, secondary },
            { juce::PopupMenu::highlightedBackgroundColourId, withAlpha (blue, 0x4c) },
            { juce::PopupMenu::highlightedTextColourId, secondary },
            { juce::AlertWindow::backgroundColourId, background },
            { juce::AlertWindow::textColourId, secondary },
            { juce::AlertWindow::outlineColourId, surface },
            { juce::TextEditor::backgroundColourId, surface },
            { juce::TextEditor::textColourId, secondary },
            { juce::TextEditor::highlightColourId, withAlpha (blue, 0x66) },
            { juce::TextEditor::outlineColourId, outline },
            { juce::TextEditor::focusedOutlineColourId, blue },
            { juce::ListBox::backgroundColourId, surface },
            { juce::ListBox::textColourId, secondary },
            { juce::ListBox::outlineColourId, outline },
            { juce::TextButton::buttonColourId, blue },
            { juce::TextButton::textColourOffId, secondary },
            { juce::TextButton::textColourOnId, secondary },
        };

        for (const auto& [id, colour] : expected)
            EXPECT_EQ (lookAndFeel->lookAndFeel.findColour (id), colour) << "colour id 0x" << juce::String::toHexString (id);

        // Stock components pick the colours up through JUCE's default look-and-feel.
        juce::ComboBox combo;
        // A plain ComboBox with no look-and-feel set still finds the palette's arrow colour,
        // because the fixture's look-and-feel is JUCE's default.
        EXPECT_EQ (combo.findColour (juce::ComboBox::arrowColourId), blue.brighter (0.35f));
    }
}

TEST_F (QuarvaneLookAndFeelTest, EveryFontGetsTheEmbeddedRegularFace)
{
    auto& lnf = lookAndFeel->lookAndFeel;
    const auto regular = lnf.getTypefaceForFont (getMonoFont (12.0f));
    ASSERT_NE (regular, nullptr);
    EXPECT_EQ (regular->getName(), "JetBrains Mono");
    EXPECT_EQ (regular->getStyle(), "Regular");

    // Bold, light, a serif italic and a default font all get the very same typeface pointer, so
    // the style that getMonoLightFont asks for does not pick a different face here.
    for (const auto& font : { getMonoBoldFont (12.0f), getMonoLightFont (12.0f),
                              juce::Font ("Serif", 30.0f, juce::Font::italic), juce::Font() })
        EXPECT_EQ (lnf.getTypefaceForFont (font), regular);

    // A font made anywhere in the program resolves through JUCE's default, which is ours.
    EXPECT_EQ (juce::Font ("Sans", 14.0f, juce::Font::bold).getTypefacePtr(), regular);
}

TEST_F (QuarvaneLookAndFeelTest, TextButtonIsBrighterOnlyWhileHovered)
{
    for (const auto theme : themes)
    {
        useTheme (theme);
        juce::TextButton button ("GO");
        button.setSize (60, 24);

        const auto fill = palette (ThemePalette::buttonFill);
        // Hover and press both give fill 0.1 brighter; disabled or normal keep buttonFill.
        const struct { juce::Button::ButtonState state; bool enabled; juce::Colour fill; } cases[] {
            { juce::Button::buttonNormal, true, fill },
            { juce::Button::buttonOver, true, fill.brighter (0.1f) },
            { juce::Button::buttonDown, true, fill.brighter (0.1f) },
            { juce::Button::buttonNormal, false, fill },
        };

        for (const auto& c : cases)
        {
            button.setEnabled (c.enabled);
            button.setState (c.state);
            const auto image = render (button);
            EXPECT_TRUE (pixelIs (image, 4, 12, c.fill)) << "theme " << theme << " state " << c.state;
            // In every state the label's ink, x 15 .. 44, is within 4 of the control blue.
            EXPECT_LE (channelDistance (inkIn (image, { 15, 4, 30, 16 }, c.fill), palette (ThemePalette::controlBlue)), 4);
        }
    }
}

TEST_F (QuarvaneLookAndFeelTest, TickBoxIsBorderWithTickInControlBlue)
{
    useTheme (0);
    juce::ToggleButton toggle ("Shortcuts");
    toggle.setSize (160, 20);

    // Tick box: x 4, side 15 x 1.1 = 16.5, centred vertically.
    const auto box = juce::Rectangle<float> (4.0f, (20.0f - 16.5f) * 0.5f, 16.5f, 16.5f);
    const auto border = palette (ThemePalette::border);

    auto image = render (toggle);
    // An unticked box shows the border colour at its centre.
    EXPECT_TRUE (pixelIs (image, juce::roundToInt (box.getCentreX()), juce::roundToInt (box.getCentreY()), border));

    toggle.setToggleState (true, juce::dontSendNotification);
    image = render (toggle);
    // Ticked, the ink inside the box is within 4 of the control blue.
    EXPECT_LE (channelDistance (inkIn (image, box.toNearestInt(), border), palette (ThemePalette::controlBlue)), 4);

    // The label in textSecondary, half transparent when disabled.
    const auto backdrop = juce::Colour (0xff808080);
    const juce::Rectangle<int> label (31, 0, 120, 20);
    EXPECT_LE (channelDistance (inkIn (image, label, backdrop), palette (ThemePalette::textSecondary)), 4);

    toggle.setEnabled (false);
    image = render (toggle);
    // A disabled label is textSecondary at alpha 0x80 over the backdrop.
    EXPECT_LE (channelDistance (inkIn (image, label, backdrop), over (backdrop, ThemePalette::textSecondary, 0x80)), 4);
}

TEST_F (QuarvaneLookAndFeelTest, SliderTrackAndThumbSizes)
{
    useTheme (1);
    auto& lnf = lookAndFeel->lookAndFeel;

    // Width 20 gives a track of 5 (20 / 4) and a thumb radius of 10; width 40 gives a track capped
    // at 6 and a radius of 12.
    for (const auto& [width, trackWidth, thumb] : { std::tuple { 20, 5.0, 10 }, std::tuple { 40, 6.0, 12 } })
    {
        juce::Slider slider (juce::Slider::LinearVertical, juce::Slider::NoTextBox);
        slider.setRange (0.0, 1.0);
        slider.setValue (0.0);
        slider.setSize (width, 200);
        EXPECT_EQ (lnf.getSliderThumbRadius (slider), thumb);

        // The coverage of the border colour across a row of the bare track gives its width.
        const auto backdrop = juce::Colour (0xff000000);
        const auto border = palette (ThemePalette::border);
        const auto image = render (slider, 1.0f, backdrop);
        double coverage = 0.0;

        for (int x = 0; x < width; ++x)
            coverage += (image.getPixelAt (x, 60).getFloatRed() - backdrop.getFloatRed()) / (border.getFloatRed() - backdrop.getFloatRed());

        EXPECT_NEAR (coverage, trackWidth, 0.15) << "slider " << width << " wide";
    }
}

TEST_F (QuarvaneLookAndFeelTest, LinearSliderValueBlendAndTwoToneThumb)
{
    useTheme (0);
    const auto backdrop = juce::Colour (0xff000000);
    const auto blue = palette (ThemePalette::controlBlue);

    juce::Slider slider (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
    slider.setRange (0.0, 1.0);
    slider.setValue (0.5);
    slider.setSize (200, 24);

    // JUCE insets the track by the thumb radius (12): it runs from x 12 to 188 on row 12,
    // and the value point of 0.5 is x 100. Track width min (6, 24 / 4) = 6.
    auto image = render (slider, 1.0f, backdrop);
    // The value part fades from blue 0.3 brighter at x 12 to plain blue at x 100, the 88 pixels up
    // to the value; x + 0.5 samples the pixel's centre.
    const auto valueAt = [&] (float x) { return blue.brighter (0.3f).interpolatedWith (blue, (x - 12.0f) / 88.0f); };

    EXPECT_TRUE (pixelIs (image, 20, 12, valueAt (20.5f), 3)) << "value part near its start";
    EXPECT_TRUE (pixelIs (image, 85, 12, valueAt (85.5f), 3)) << "value part near the thumb";
    EXPECT_TRUE (pixelIs (image, 150, 12, palette (ThemePalette::border))) << "bare track";
    EXPECT_TRUE (pixelIs (image, 150, 6, backdrop)) << "above the track";
    // The inner disc has radius 3.6 and the ring radius 6: x 104 is 4 from the centre, in the
    // ring, and y 19 is 7 below it, outside the thumb.
    EXPECT_TRUE (pixelIs (image, 100, 12, blue.darker (0.2f))) << "thumb centre, diameter 0.6 x 12";
    EXPECT_TRUE (pixelIs (image, 104, 12, blue.brighter (0.5f))) << "thumb ring, diameter 12";
    EXPECT_TRUE (pixelIs (image, 100, 19, backdrop)) << "outside the thumb";

    // A bar is a plain fill in the slider's track colour, up to the value.
    slider.setSliderStyle (juce::Slider::LinearBar);
    image = render (slider, 1.0f, backdrop);
    // A bar at 0.5 fills up to x 100: x 50 is filled and x 150 is not.
    EXPECT_TRUE (pixelIs (image, 50, 12, palette (ThemePalette::outline)));
    EXPECT_TRUE (pixelIs (image, 150, 12, backdrop));

    // Two values (x 56 and 144): a value part between them, no thumb and no pointers.
    slider.setSliderStyle (juce::Slider::TwoValueHorizontal);
    // On the 176-pixel track from 12, 0.25 is 12 + 44 = 56 and 0.75 is 12 + 132 = 144.
    slider.setMinAndMaxValues (0.25, 0.75);
    image = render (slider, 1.0f, backdrop);
    EXPECT_TRUE (pixelIs (image, 30, 12, palette (ThemePalette::border))) << "below the minimum";
    // The fade starts at the minimum, so at x 100 its fraction is (100.5 - 56) / 88 = 44.5 / 88.
    EXPECT_TRUE (pixelIs (image, 100, 12, blue.brighter (0.3f).interpolatedWith (blue, 44.5f / 88.0f), 3)) << "no thumb";
    EXPECT_TRUE (pixelIs (image, 100, 17, backdrop)) << "no thumb";
    EXPECT_TRUE (pixelIs (image, 56, 4, backdrop)) << "no minimum pointer";
    EXPECT_TRUE (pixelIs (image, 144, 20, backdrop)) << "no maximum pointer";
}

TEST_F (QuarvaneLookAndFeelTest, RotarySliderDiscArcAndPointer)
{
    useTheme (2);
    juce::Slider slider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);
    slider.setRange (0.0, 1.0);
    slider.setValue (0.5); // the default arc runs from 1.2 pi to 2.8 pi: half way points straight up
    slider.setSize (100, 100);
    const auto image = render (slider);

    const auto r = 46.0f;
    // Turns an angle, measured clockwise from straight up, and a radius into a pixel around the
    // centre (50, 50).
    const auto at = [] (float angle, float radius)
    {
        return juce::Point<int> (juce::roundToInt (50.0f + radius * std::sin (angle)),
                                 juce::roundToInt (50.0f - radius * std::cos (angle)));
    };

    const auto blue = palette (ThemePalette::controlBlue);
    // The value arc runs from 1.2 pi to 2 pi, so 1.6 pi at r 46, pixel (6, 36), lies on it.
    const auto arc = at (1.6f * juce::MathConstants<float>::pi, r);
    // 2.4 pi lies past the value, where the disc shows the border colour.
    const auto disc = at (2.4f * juce::MathConstants<float>::pi, r - 8.0f);
    // The pointer points straight up: at 0.7 r = 32.2 it is pixel (50, 18).
    const auto pointer = at (0.0f, 0.7f * r);
    EXPECT_TRUE (pixelIs (image, arc.x, arc.y, blue));
    EXPECT_TRUE (pixelIs (image, disc.x, disc.y, palette (ThemePalette::border)));
    EXPECT_TRUE (pixelIs (image, pointer.x, pointer.y, blue.brighter (0.5f)));
}
