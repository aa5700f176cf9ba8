/*
 * Maps MIDI notes to frequencies and lays piano keys onto a strip through a FrequencyAxis. draw()
 * works in layers: a white fill, separators at the upper edges of the white keys, black keys over
 * the top part of the strip, then C octave labels in the band below the black keys.
 * drawHoveredKey() rounds a frequency to its nearest note and highlights that key, with a line
 * marking the exact frequency. Every x position goes through xOf(), so the keys follow whatever
 * scale the axis uses.
 */
#include "ui/views/PianoStrip.h"

#include "ui/kit/MonoFont.h"

#include <cmath>

namespace PianoStrip
{
namespace
{
    constexpr int lowestNote = 0, highestNote = 127;
    constexpr float minKeyWidthForSeparator = 2.5f;
    constexpr float minKeyWidthForLabel = 13.0f;

    float noteOf (float frequencyHz) noexcept
    {
        // Inverse of noteFrequency(): 440 Hz gives 69 and 880 Hz gives 81. The input is raised to
        // a tiny positive value so log2 never sees zero or a negative number.
        return 12.0f * std::log2 (std::max (frequencyHz, 1.0e-6f) / 440.0f) + 69.0f;
    }

    float clampToAxis (float frequencyHz, const FrequencyAxis& axis) noexcept
    {
        return juce::jlimit (axis.minHz, axis.maxHz, frequencyHz);
    }

    float xOf (float frequencyHz, juce::Rectangle<float> strip, const FrequencyAxis& axis) noexcept
    {
        return axis.positionForFrequency (frequencyHz, strip.getWidth()) + strip.getX();
    }

    bool isUsable (juce::Rectangle<float> strip, const FrequencyAxis& axis) noexcept
    {
        return strip.getWidth() > 0.0f && strip.getHeight() > 0.0f && axis.minHz < axis.maxHz;
    }
}

float noteFrequency (float note) noexcept
{
    return 440.0f * std::exp2 ((note - 69.0f) / 12.0f);
}

bool isBlackKey (int note) noexcept
{
    // The double modulo keeps the pitch class in 0..11 for negative notes too: -1 becomes ((-1 %
    // 12) + 12) % 12 = 11, a white key.
    switch (((note % 12) + 12) % 12)
    {
        case 1: case 3: case 6: case 8: case 10: return true;
        default: return false;
    }
}

float keyLowerEdgeHz (int note) noexcept
{
    // When a black key lies just below, the white key starts at that black key's centre; otherwise
    // it starts half a semitone down. Note 60 starts at noteFrequency(59.5) because 59 is white,
    // while note 62 starts at noteFrequency(61).
    return isBlackKey (note - 1) ? noteFrequency (static_cast<float> (note - 1))
                                 : noteFrequency (static_cast<float> (note) - 0.5f);
}

float keyUpperEdgeHz (int note) noexcept
{
    return isBlackKey (note + 1) ? noteFrequency (static_cast<float> (note + 1))
                                 : noteFrequency (static_cast<float> (note) + 0.5f);
}

juce::Range<float> keySpanHz (int note) noexcept
{
    if (isBlackKey (note))
        return { noteFrequency (static_cast<float> (note) - blackKeyHalfWidth),
                 noteFrequency (static_cast<float> (note) + blackKeyHalfWidth) };

    return { keyLowerEdgeHz (note), keyUpperEdgeHz (note) };
}

juce::String octaveLabel (int note)
{
    return "C" + juce::String (note / 12 - 1);
}

void draw (juce::Graphics& g, juce::Rectangle<float> strip, const FrequencyAxis& axis)
{
    if (! isUsable (strip, axis))
        return;

    g.setColour (whiteKeyColour);
    g.fillRect (strip);

    // One note of margin beyond each end of the axis picks up keys that are only partly visible;
    // the range is clamped to 0..127.
    const auto first = juce::jlimit (lowestNote, highestNote, static_cast<int> (std::floor (noteOf (axis.minHz))) - 1);
    const auto last = juce::jlimit (lowestNote, highestNote, static_cast<int> (std::ceil (noteOf (axis.maxHz))) + 1);

    g.setColour (separatorColour);

    for (int n = first; n <= last; ++n)
    {
        if (isBlackKey (n))
            continue;

        const auto upper = keyUpperEdgeHz (n);

        // A separator is drawn only where the key's upper edge lies strictly inside the axis
        // range.
        if (axis.minHz >= upper || axis.maxHz <= upper)
            continue;

        const auto xl = xOf (clampToAxis (keyLowerEdgeHz (n), axis), strip, axis);
        const auto xu = xOf (upper, strip, axis);

        // Keys narrower than minKeyWidthForSeparator pixels get no separator.
        if (xu - xl >= minKeyWidthForSeparator)
            g.fillRect (juce::Rectangle<float> (std::round (xu), strip.getY(), 1.0f, strip.getHeight()));
    }

    // Black keys are drawn after the separators, so they cover the top blackKeyProportion of any
    // separator that falls at a black key's centre.
    const auto blackHeight = strip.getHeight() * blackKeyProportion;
    g.setColour (blackKeyColour);

    for (int n = first; n <= last; ++n)
    {
        if (! isBlackKey (n))
            continue;

        const auto span = keySpanHz (n);

        if (axis.minHz >= span.getEnd() || axis.maxHz <= span.getStart())
            continue;

        const auto x1 = xOf (clampToAxis (span.getStart(), axis), strip, axis);
        const auto x2 = xOf (clampToAxis (span.getEnd(), axis), strip, axis);
        // The width is at least 1 px, so a key squeezed below a pixel still shows.
        g.fillRect (juce::Rectangle<float> (x1, strip.getY(), std::max (x2 - x1, 1.0f), blackHeight));
    }

    // Labels need at least 5 px below the black keys; with height 16 and proportion 0.62 the gap
    // is 6.08 px, so they are drawn.
    if (strip.getHeight() - blackHeight < 5.0f)
        return;

    // The label band reaches 3 px into the black-key area and is capped at the strip height: 6.08
    // + 3 = 9.08 px, giving a font of min(9.08, 10).
    const auto labelHeight = std::min (strip.getHeight() - blackHeight + 3.0f, strip.getHeight());
    g.setFont (getMonoFont (std::min (labelHeight, 10.0f)));

    for (int n = first; n <= last; ++n)
    {
        if (n % 12 != 0)
            continue;

        const auto lower = keyLowerEdgeHz (n), upper = keyUpperEdgeHz (n);

        if (axis.minHz >= upper || axis.maxHz <= lower)
            continue;

        const auto x1 = xOf (clampToAxis (lower, axis), strip, axis);
        const auto width = xOf (clampToAxis (upper, axis), strip, axis) - x1;

        // A C key is labelled only if its clamped span is at least minKeyWidthForLabel pixels
        // wide.
        if (width >= minKeyWidthForLabel)
            g.drawText (octaveLabel (n), juce::Rectangle<float> (x1, strip.getBottom() - labelHeight, width, labelHeight),
                        juce::Justification::centred, false);
    }
}

void drawHoveredKey (juce::Graphics& g, juce::Rectangle<float> strip, const FrequencyAxis& axis,
                     float frequencyHz, juce::Colour colour)
{
    if (! isUsable (strip, axis) || ! (frequencyHz >= axis.minHz && frequencyHz <= axis.maxHz))
        return;

    // Picks the nearest note, clamped to 0..127: 450 Hz gives note 69.39, which rounds to 69.
    const auto note = juce::jlimit (lowestNote, highestNote, juce::roundToInt (noteOf (frequencyHz)));
    const auto span = keySpanHz (note);
    const auto x1 = xOf (clampToAxis (span.getStart(), axis), strip, axis);
    const auto width = std::max (xOf (clampToAxis (span.getEnd(), axis), strip, axis) - x1, 2.0f);
    const auto keyHeight = isBlackKey (note) ? strip.getHeight() * blackKeyProportion : strip.getHeight();
    // Intersecting with the strip trims a highlight that runs past the strip's edge at the minimum
    // width of 2 px.
    const auto key = juce::Rectangle<float> (x1, strip.getY(), width, keyHeight).getIntersection (strip);

    if (! key.isEmpty())
    {
        g.setColour (colour.withAlpha (static_cast<juce::uint8> (0x8c)));
        g.fillRect (key);
    }

    g.setColour (colour.withAlpha (static_cast<juce::uint8> (0xff)));
    // Draws a one-pixel line the full strip height at the exact frequency, in full alpha, even
    // when the key fill is empty.
    g.fillRect (juce::Rectangle<float> (std::round (xOf (frequencyHz, strip, axis)), strip.getY(), 1.0f, strip.getHeight()));
}

} // namespace PianoStrip
