/*
 * Gives JUCE's standard widgets the program's theme. applyPalette copies palette colours into
 * members and into JUCE colour ids, and the draw overrides read those members. Every font resolves
 * to one embedded face, with a family fallback when that face cannot load. Buttons, tick boxes,
 * linear and rotary sliders are drawn here, while alert boxes are handed to AlertBoxPainting.
 */
#include "ui/kit/QuarvaneLookAndFeel.h"

#include "ui/kit/AlertBoxPainting.h"
#include "ui/kit/MonoFont.h"
#include "ui/kit/NamedResources.h"
#include "ui/kit/ThemePalette.h"

namespace
{
    juce::Typeface::Ptr loadEmbeddedRegularFace()
    {
        int size = 0;
        // Looked up by name among the compiled resources. A missing or empty resource gives a null
        // face, which sends getTypefaceForFont to its family fallback.
        const auto* data = findNamedResource ("JetBrainsMonoRegular_ttf", size);

        if (data == nullptr || size <= 0)
            return nullptr;

        return juce::Typeface::createSystemTypefaceFor (data, static_cast<size_t> (size));
    }

    void strokeTrack (juce::Graphics& g, juce::Point<float> from, juce::Point<float> to, float width)
    {
        juce::Path track;
        track.startNewSubPath (from);
        track.lineTo (to);
        // Rounded caps reach half the stroke width past each end point.
        g.strokePath (track, { width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded });
    }
}

QuarvaneLookAndFeel::~QuarvaneLookAndFeel() = default;

void QuarvaneLookAndFeel::applyPalette()
{
    // Kept as members as well as colour ids, because the draw methods below read these members
    // directly.
    background    = juce::Colour (ThemePalette::background);
    border        = juce::Colour (ThemePalette::border);
    outline       = juce::Colour (ThemePalette::outline);
    controlBlue   = juce::Colour (ThemePalette::controlBlue);
    textSecondary = juce::Colour (ThemePalette::textSecondary);
    textMuted     = juce::Colour (ThemePalette::textMuted);
    surface       = juce::Colour (ThemePalette::surface);

    const std::pair<int, juce::Colour> colourIds[] {
        { juce::ResizableWindow::backgroundColourId,       background },
        { juce::Slider::thumbColourId,                     controlBlue },
        { juce::Slider::trackColourId,                     outline },
        { juce::Slider::backgroundColourId,                border },
        { juce::Slider::textBoxTextColourId,               textSecondary },
        { juce::Slider::textBoxBackgroundColourId,         surface },
        { juce::Slider::textBoxOutlineColourId,            juce::Colour() },
        { juce::Label::textColourId,                       textSecondary },
        { juce::ToggleButton::textColourId,                textSecondary },
        { juce::ToggleButton::tickColourId,                controlBlue },
        { juce::ToggleButton::tickDisabledColourId,        textMuted },
        { juce::ComboBox::backgroundColourId,              surface },
        { juce::ComboBox::textColourId,                    textSecondary },
        { juce::ComboBox::outlineColourId,                 outline },
        { juce::ComboBox::buttonColourId,                  controlBlue.withAlpha (static_cast<juce::uint8> (0x38)) },
        { juce::ComboBox::arrowColourId,                   controlBlue.brighter (0.35f) },
        { juce::PopupMenu::backgroundColourId,             background.brighter (0.08f) },
        { juce::PopupMenu::textColourId,                   textSecondary },
        { juce::PopupMenu::highlightedBackgroundColourId,  controlBlue.withAlpha (static_cast<juce::uint8> (0x4c)) },
        { juce::PopupMenu::highlightedTextColourId,        textSecondary },
        { juce::AlertWindow::backgroundColourId,           background },
        { juce::AlertWindow::textColourId,                 textSecondary },
        { juce::AlertWindow::outlineColourId,              surface },
        { juce::TextEditor::backgroundColourId,            surface },
        { juce::TextEditor::textColourId,                  textSecondary },
        { juce::TextEditor::highlightColourId,             controlBlue.withAlpha (static_cast<juce::uint8> (0x66)) },
        { juce::TextEditor::outlineColourId,               outline },
        { juce::TextEditor::focusedOutlineColourId,        controlBlue },
        { juce::ListBox::backgroundColourId,               surface },
        { juce::ListBox::textColourId,                     textSecondary },
        { juce::ListBox::outlineColourId,                  outline },
        { juce::TextButton::buttonColourId,                controlBlue },
        { juce::TextButton::textColourOffId,               textSecondary },
        { juce::TextButton::textColourOnId,                textSecondary },
    };

    // Set on this look-and-feel, so any component that sets no colour of its own for these ids
    // picks them up.
    for (const auto& [id, colour] : colourIds)
        setColour (id, colour);
}

juce::Typeface::Ptr QuarvaneLookAndFeel::getTypefaceForFont (const juce::Font& font)
{
    // Loaded once per process and shared by every instance: all text uses this one face.
    static const juce::Typeface::Ptr embedded = loadEmbeddedRegularFace();

    // When the embedded face could not be loaded, only the font's typeface name is swapped for the
    // installed monospace family. The base class then resolves it, keeping height and style.
    if (embedded != nullptr)
        return embedded;

    auto fallback = font;
    fallback.setTypefaceName (getMonoFontFamily());
    return LookAndFeel::getTypefaceForFont (fallback);
}

void QuarvaneLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                bool shouldDrawButtonAsHighlighted, bool)
{
    // The colour JUCE passes in is ignored. Every button gets the same theme fill, brightened when
    // hovered, inside the same half-pixel inset as the pills.
    const auto fill = juce::Colour (ThemePalette::buttonFill);
    g.setColour (shouldDrawButtonAsHighlighted ? fill.brighter (0.1f) : fill);
    g.fillRoundedRectangle (0.5f, 0.5f,
                            juce::jmax (0.0f, static_cast<float> (button.getWidth()) - 1.0f),
                            juce::jmax (0.0f, static_cast<float> (button.getHeight()) - 1.0f),
                            4.0f);
}

void QuarvaneLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    // The text is always bold 14 in controlBlue, whatever the button's own colour ids or toggle
    // state.
    g.setFont (getMonoBoldFont (14.0f));
    g.setColour (controlBlue);
    g.drawText (button.getButtonText(), button.getLocalBounds(), juce::Justification::centred, true);
}

void QuarvaneLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button,
                                            bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    const auto height = static_cast<float> (button.getHeight());
    // The font is at most 15 and at most three quarters of the height, and the box is 1.1 times
    // the font. A 16 px button gets a 12 px font and a 13.2 px box, centred vertically and 4 px
    // from the left.
    const auto fontSize = juce::jmin (15.0f, height * 0.75f);
    const auto tickSize = fontSize * 1.1f;

    drawTickBox (g, button, 4.0f, (height - tickSize) * 0.5f, tickSize, tickSize,
                 button.getToggleState(), button.isEnabled(),
                 shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown);

    g.setColour (button.findColour (juce::ToggleButton::textColourId));
    g.setFont (getMonoFont (fontSize));

    if (! button.isEnabled())
        g.setOpacity (0.5f);

    // The text area starts at the rounded box size plus 10 from the left edge, about 6 px past the
    // box. It may wrap onto up to 10 lines.
    g.drawFittedText (button.getButtonText(),
                      button.getLocalBounds().withTrimmedLeft (juce::roundToInt (tickSize) + 10).withTrimmedRight (2),
                      juce::Justification::centredLeft, 10);
}

void QuarvaneLookAndFeel::drawTickBox (juce::Graphics& g, juce::Component& component,
                                       float x, float y, float w, float h,
                                       bool ticked, bool, bool, bool)
{
    // The hover, down and enabled flags are ignored: the box is always filled in the border
    // colour.
    g.setColour (border);
    g.fillRoundedRectangle (x, y, w, h, 3.0f);

    if (! ticked)
        return;

    g.setColour (component.findColour (juce::ToggleButton::tickColourId));
    const auto tick = getTickShape (0.75f);
    // The tick is stretched to fill the box less a 4 px margin on each side; proportions are not
    // kept.
    const juce::Rectangle<float> area (x + 4.0f, y + 4.0f, juce::jmax (0.0f, w - 8.0f), juce::jmax (0.0f, h - 8.0f));
    g.fillPath (tick, tick.getTransformToScaleToFit (area, false));
}

void QuarvaneLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height,
                                            float sliderPos, float minSliderPos, float maxSliderPos,
                                            juce::Slider::SliderStyle style, juce::Slider& slider)
{
    const auto fx = static_cast<float> (x), fy = static_cast<float> (y);
    const auto fw = static_cast<float> (width), fh = static_cast<float> (height);
    const auto horizontal = slider.isHorizontal();

    // Bar-style sliders get only a filled rectangle: from the left edge to sliderPos, or from
    // sliderPos down to the bottom when vertical.
    if (slider.isBar())
    {
        g.setColour (slider.findColour (juce::Slider::trackColourId));
        g.fillRect (horizontal ? juce::Rectangle<float> (fx, fy + 0.5f, sliderPos - fx, fh - 1.0f)
                               : juce::Rectangle<float> (fx + 0.5f, sliderPos, fw - 1.0f, fy + fh - sliderPos));
        return;
    }

    using Style = juce::Slider::SliderStyle;
    const auto isTwoValue   = style == Style::TwoValueVertical   || style == Style::TwoValueHorizontal;
    const auto isThreeValue = style == Style::ThreeValueVertical || style == Style::ThreeValueHorizontal;

    // The track is at most 6 px and at most a quarter of the cross extent: a 16 px high horizontal
    // slider gets a 4 px track.
    const auto trackWidth = juce::jmin (6.0f, (horizontal ? fh : fw) * 0.25f);

    // Horizontal tracks run left to right along the middle. Vertical ones run bottom to top, so
    // the value fill grows upward.
    const juce::Point<float> start (horizontal ? fx : fx + fw * 0.5f, horizontal ? fy + fh * 0.5f : fy + fh);
    const juce::Point<float> end (horizontal ? fx + fw : start.x, horizontal ? start.y : fy);

    g.setColour (border);
    strokeTrack (g, start, end, trackWidth);

    // Value points placed as LookAndFeel_V4 places them.
    const auto onCentreLine = [&] (float position)
    {
        return horizontal ? juce::Point<float> (position, fh * 0.5f) : juce::Point<float> (fw * 0.5f, position);
    };

    juce::Point<float> valueStart = start;
    juce::Point<float> valueEnd = horizontal ? juce::Point<float> (sliderPos, fy + fh * 0.5f)
                                             : juce::Point<float> (fx + fw * 0.5f, sliderPos);

    // Two-value sliders fill between the min and max positions, and three-value sliders between
    // min and the middle value. Single-value sliders fill from the track start to sliderPos.
    if (isTwoValue || isThreeValue)
    {
        valueStart = onCentreLine (minSliderPos);
        valueEnd = onCentreLine (isThreeValue ? sliderPos : maxSliderPos);
    }

    const auto valueColour = controlBlue.brighter (0.3f);

    // When both ends coincide, as at the minimum, a plain colour replaces a gradient between
    // identical points.
    if (valueStart == valueEnd)
        g.setColour (valueColour);
    else
        g.setGradientFill (juce::ColourGradient (valueColour, valueStart, controlBlue, valueEnd, false));

    strokeTrack (g, valueStart, valueEnd, trackWidth);

    // Two-value sliders draw no thumb here. Three-value sliders get a single thumb at the middle
    // value.
    if (isTwoValue)
        return;

    // getSliderThumbRadius's value is used as the outer circle's diameter; the inner circle is 0.6
    // of it. Both are centred on valueEnd.
    const auto diameter = static_cast<float> (getSliderThumbRadius (slider));
    g.setColour (controlBlue.brighter (0.5f));
    g.fillEllipse (juce::Rectangle<float> (diameter, diameter).withCentre (valueEnd));
    g.setColour (controlBlue.darker (0.2f));
    g.fillEllipse (juce::Rectangle<float> (diameter * 0.6f, diameter * 0.6f).withCentre (valueEnd));
}

int QuarvaneLookAndFeel::getSliderThumbRadius (juce::Slider& slider)
{
    const auto extent = slider.isHorizontal() ? slider.getHeight() : slider.getWidth();
    // Half the cross extent, capped at 12: a 20 px high horizontal slider gives 10, a 40 px one
    // gives 12.
    return juce::jmin (12, static_cast<int> (static_cast<float> (extent) * 0.5f));
}

void QuarvaneLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                            float sliderPosProportional, float rotaryStartAngle,
                                            float rotaryEndAngle, juce::Slider&)
{
    // Integer halves of the smaller side, less 4 px: a 60 x 80 box gives a radius of 26.
    const auto radius = static_cast<float> (juce::jmin (height / 2, width / 2) - 4);
    const auto centreX = static_cast<float> (x) + static_cast<float> (width) * 0.5f;
    const auto centreY = static_cast<float> (y) + static_cast<float> (height) * 0.5f;
    // Linear between the two angles: at the halfway point between -2.5 and 2.5 radians the angle
    // is 0, which points straight up.
    const auto angle = rotaryStartAngle + sliderPosProportional * (rotaryEndAngle - rotaryStartAngle);

    g.setColour (border);
    g.fillEllipse (centreX - radius, centreY - radius, radius * 2.0f, radius * 2.0f);

    juce::Path arc;
    // The value arc runs along the disc's rim from the start angle to the current angle, with half
    // of its 4 px stroke outside the disc.
    arc.addCentredArc (centreX, centreY, radius, radius, 0.0f, rotaryStartAngle, angle, true);
    g.setColour (controlBlue);
    g.strokePath (arc, { 4.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded });

    juce::Path pointer;
    // The pointer is built upright at the origin, from the rim inward for 0.6 of the radius, then
    // rotated and moved to the centre.
    pointer.addRectangle (-1.5f, -radius, 3.0f, radius * 0.6f);
    pointer.applyTransform (juce::AffineTransform::rotation (angle).translated (centreX, centreY));
    g.setColour (controlBlue.brighter (0.5f));
    g.fillPath (pointer);
}

void QuarvaneLookAndFeel::drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert, const juce::Rectangle<int>&,
                                        juce::TextLayout& textLayout)
{
    // Painting is delegated, passing this look-and-feel's alert button height for the layout.
    AlertBoxPainting::paint (g, alert, textLayout, getAlertWindowButtonHeight());
}
