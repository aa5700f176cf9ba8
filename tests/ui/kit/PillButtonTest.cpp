/*
 * Checks PillButton drawing and behaviour across themes. It covers the fill and label colour when
 * normal, on or disabled, at scales 1 and 2, and label text centred and cut to the room its
 * 8-pixel spacers leave. Hover and press share one vertical gradient. An SVG icon replaces the
 * text, takes the state's colour and is sized by the pill's height. Clicks toggle and call
 * onClick, and setAccentColour recolours the label on the next render.
 */
#include "ui/kit/MonoFont.h"
#include "ui/kit/PillButton.h"

#include "ui/kit/KitTestSupport.h"

using namespace KitTest;

namespace
{

    struct PillButtonTest : KitFixture
    {
        const juce::Colour backdrop { 0xff808080 };
    };
}

TEST_F (PillButtonTest, FillAndTextColoursInEveryStateAndTheme)
{
    for (const auto theme : themes)
    {
        useTheme (theme);
        const auto accent = juce::Colour (ThemePalette::accentGreen);
        const auto fill = juce::Colour (ThemePalette::buttonFill);
        // An on pill's fill is the accent at alpha 0x2e over what lies behind it, so the expected
        // colour blends it over the backdrop.
        const auto tinted = over (backdrop, ThemePalette::accentGreen, 0x2e);

        PillButton pill ("SAVE", ThemePalette::accentGreen, 14.0f);
        pill.setSize (100, 24);

        struct Case
        {
            const char* name;
            bool on, enabled;
            juce::Button::ButtonState state;
            juce::Colour fillAtMiddle, text;
        };

        // Each case gives toggle, enabled and state, the fill at (4, 12) and the label colour. A
        // disabled pill shows no fill there, and its label is the accent at 0x4c over the
        // backdrop.
        const Case cases[] {
            { "normal",   false, true,  juce::Button::buttonNormal, fill,     accent },
            { "on",       true,  true,  juce::Button::buttonNormal, tinted,   juce::Colour (ThemePalette::text) },
            { "disabled", false, false, juce::Button::buttonNormal, backdrop, over (backdrop, ThemePalette::accentGreen, 0x4c) },
        };

        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.name) + " theme " + juce::String (theme));
            // dontSendNotification sets the state without calling onClick.
            pill.setToggleState (c.on, juce::dontSendNotification);
            pill.setEnabled (c.enabled);
            pill.setState (c.state);

            for (const auto scale : { 1.0f, 2.0f })
            {
                const auto image = render (pill, scale, backdrop);
                // Maps a logical coordinate to image pixels: at scale 2, (4, 12) becomes (8, 24).
                const auto s = [scale] (int v) { return juce::roundToInt (static_cast<float> (v) * scale); };
                EXPECT_TRUE (pixelIs (image, s (4), s (12), c.fillAtMiddle));
                // Stems of 14-pixel text cover whole pixels only at scale 2.
                const auto ink = inkIn (image, { s (30), s (4), s (40), s (16) }, c.fillAtMiddle);
                EXPECT_LE (channelDistance (ink, c.text), scale > 1.0f ? 6 : 40);
                // The strip from x 2 to 8 holds only fill, so the label never spills toward the
                // pill's edge.
                EXPECT_FALSE (hasInk (image, { s (2), s (2), s (6), s (20) }, c.fillAtMiddle)) << "text outside its box";
            }
        }
    }
}

TEST_F (PillButtonTest, TextIsCentredAndCutToFitBetweenTheSpacers)
{
    useTheme (1);
    const auto fill = juce::Colour (ThemePalette::buttonFill);
    const auto font = getMonoBoldFont (14.0f);

    for (const auto* text : { "OK", "RESET TO FACTORY VALUES" })
    {
        SCOPED_TRACE (text);
        PillButton pill (text, ThemePalette::accentPink, 14.0f);
        pill.setSize (80, 24);
        const auto image = render (pill, 1.0f, backdrop);

        // The text box: the text's width, or what the two 8-pixel spacers leave, centred.
        const auto boxWidth = juce::jmin (font.getStringWidthFloat (text), 64.0f);
        // Pill 80 wide minus two 8-pixel spacers leaves 64: "OK" is narrower and centred on its
        // own width, while the long label is cut to 64 and starts at 8.
        const auto left = (80.0f - boxWidth) * 0.5f;
        EXPECT_TRUE (hasInk (image, juce::Rectangle<float> (left, 4.0f, boxWidth, 16.0f).toNearestInt(), fill));
        // Clear of the rounded corners, inside the pill.
        EXPECT_FALSE (hasInk (image, { 1, 5, static_cast<int> (std::floor (left)) - 1, 14 }, fill)) << "left of the box";
        EXPECT_FALSE (hasInk (image, { static_cast<int> (std::ceil (left + boxWidth)) + 1, 5, 5, 14 }, fill)) << "right of the box";
    }
}

TEST_F (PillButtonTest, HoverAndPressDrawTheSameVerticalBlend)
{
    for (const auto theme : themes)
    {
        useTheme (theme);
        PillButton pill ("HELP", ThemePalette::neutralGrey, 14.0f);
        pill.setSize (100, 25);

        // The lit fill is 0.1 brighter than buttonFill, and the gradient runs from 0.06 brighter
        // at the top to 0.14 darker at the bottom; y / 24 gives the blend, so y 12 is half way.
        const auto lit = juce::Colour (ThemePalette::buttonFill).brighter (0.1f);
        const auto top = lit.brighter (0.06f), bottom = lit.darker (0.14f);

        pill.setState (juce::Button::buttonOver);
        const auto hovered = render (pill, 1.0f, backdrop);
        pill.setState (juce::Button::buttonDown);
        const auto pressed = render (pill, 1.0f, backdrop);

        for (const auto y : { 2, 12, 22 })
        {
            const auto expected = top.interpolatedWith (bottom, static_cast<float> (y) / 24.0f);
            EXPECT_TRUE (pixelIs (hovered, 4, y, expected, 3)) << "theme " << theme;
            // Hover and press must match pixel for pixel, not just within the tolerance.
            EXPECT_EQ (hovered.getPixelAt (4, y), pressed.getPixelAt (4, y));
        }
    }
}

TEST_F (PillButtonTest, IconIsRecolouredToTheStateAndSizedByHeight)
{
    useTheme (2);
    const auto accent = juce::Colour (ThemePalette::accentBlue);
    const auto fill = juce::Colour (ThemePalette::buttonFill);

    PillButton pill ("SETTINGS", ThemePalette::accentBlue, 14.0f);
    pill.setIcon (squareIcon);
    pill.setSize (40, 24);

    // A 24-pixel pill centres an 8 x 8 icon: x and y 16 .. 23.
    auto image = render (pill, 1.0f, backdrop);
    // The icon's corners (16, 8) and (23, 15) are accent, and one pixel outside on the left, the
    // right and above is plain fill.
    EXPECT_TRUE (pixelIs (image, 16, 8, accent));
    EXPECT_TRUE (pixelIs (image, 23, 15, accent));
    EXPECT_TRUE (pixelIs (image, 15, 12, fill));
    EXPECT_TRUE (pixelIs (image, 24, 12, fill));
    EXPECT_TRUE (pixelIs (image, 20, 7, fill));
    // Nothing is drawn left of the icon, so setting an icon leaves the label out.
    EXPECT_FALSE (hasInk (image, { 2, 2, 13, 20 }, fill)) << "an icon hides the text";

    // Off, disabled, then enabled again: each paint recolours from the colour the drawing has.
    pill.setEnabled (false);
    image = render (pill, 1.0f, backdrop);
    // Disabled, the icon takes the same translucent accent as a disabled label.
    EXPECT_TRUE (pixelIs (image, 20, 12, over (backdrop, ThemePalette::accentBlue, 0x4c)));
    pill.setEnabled (true);
    image = render (pill, 1.0f, backdrop);
    EXPECT_TRUE (pixelIs (image, 20, 12, accent));

    // Text that is no XML keeps the icon.
    pill.setIcon ("not <svg");
    image = render (pill, 1.0f, backdrop);
    // An icon that fails to parse leaves the one already set in place.
    EXPECT_TRUE (pixelIs (image, 20, 12, accent));

    // A 16-pixel pill has an empty icon box: nothing of the icon shows.
    pill.setSize (40, 16);
    image = render (pill, 1.0f, backdrop);
    // The area checked covers nearly the whole pill, so neither the icon nor the label it still
    // hides shows.
    EXPECT_FALSE (hasInk (image, { 2, 2, 36, 12 }, fill));
}

TEST_F (PillButtonTest, ClickTogglesAndCallsOnClick)
{
    PillButton pill ("SAVE", ThemePalette::accentGreen, 14.0f);
    pill.setSize (80, 24);
    // Unlike the tests above, this one clicks through click () while OnDesktop holds the pill
    // shown for the whole scope.
    const OnDesktop shown (pill);
    int clicks = 0;
    pill.onClick = [&] { ++clicks; };

    click (pill, { 40.0f, 12.0f });
    EXPECT_TRUE (pill.getToggleState());
    click (pill, { 40.0f, 12.0f });
    EXPECT_FALSE (pill.getToggleState());
    EXPECT_EQ (clicks, 2);

    // As a push button it only reports.
    pill.setClickingTogglesState (false);
    // With toggling off, the state stays false and the click is still counted.
    click (pill, { 40.0f, 12.0f });
    EXPECT_FALSE (pill.getToggleState());
    EXPECT_EQ (clicks, 3);

    // Disabled, it ignores the mouse.
    pill.setEnabled (false);
    // A disabled pill neither toggles nor counts the click.
    click (pill, { 40.0f, 12.0f });
    EXPECT_EQ (clicks, 3);
}

TEST_F (PillButtonTest, ANewAccentRecoloursTheBufferedPill)
{
    PillButton pill ("x", ThemePalette::text, 14.0f);
    pill.setSize (40, 24);
    const juce::Colour fill (ThemePalette::buttonFill);
    // Between the 8-pixel spacers of a 40 by 24 pill, rows 4 .. 19, where the label's ink is
    // measured.
    const juce::Rectangle<int> textArea { 8, 4, 24, 16 };

    EXPECT_LE (channelDistance (inkIn (render (pill, 1.0f, backdrop), textArea, fill), juce::Colour (ThemePalette::text)), 40);

    pill.setAccentColour (ThemePalette::accentPink);
    EXPECT_EQ (pill.getAccentColour(), ThemePalette::accentPink);
    // The second render must show the new accent, so the label from the first paint is not reused
    // unchanged.
    EXPECT_LE (channelDistance (inkIn (render (pill, 1.0f, backdrop), textArea, fill), juce::Colour (ThemePalette::accentPink)), 40);
}
