#pragma once

#include "ui/views/FrequencyAxis.h"

#include <juce_graphics/juce_graphics.h>

/** The piano-key strip under the spectrum's plot: keys placed by their frequencies on the axis,
    with C octave labels, and the highlight of the key under a frequency.

    Notes are MIDI numbers (A4 = 69 = 440 Hz). A white key spans from the centre of the black key
    below it to the centre of the black key above it, and half a semitone where two white keys
    meet; a black key spans 0.34 semitones either side of its note.
*/
namespace PianoStrip
{
    constexpr float height = 16.0f;
    constexpr float blackKeyProportion = 0.62f;
    constexpr float blackKeyHalfWidth = 0.34f; // semitones

    const juce::Colour whiteKeyColour { 0xff8da492 };
    const juce::Colour separatorColour { 0x66091209 };
    const juce::Colour blackKeyColour { 0xff0f1d15 };

    /** 440 x 2^((note - 69) / 12), for fractional notes too. */
    float noteFrequency (float note) noexcept;

    bool isBlackKey (int note) noexcept;
    float keyLowerEdgeHz (int note) noexcept;
    float keyUpperEdgeHz (int note) noexcept;

    /** The key's frequency span: a black key's narrow one, a white key's edges. */
    juce::Range<float> keySpanHz (int note) noexcept;

    /** "C" followed by the octave: note 60 is "C4", note 0 "C-1". */
    juce::String octaveLabel (int note);

    void draw (juce::Graphics& g, juce::Rectangle<float> strip, const FrequencyAxis& axis);

    /** Fills the key under the frequency in the colour at alpha 0x8c and marks the frequency
        with a full-alpha line; nothing for a frequency outside the axis range.
    */
    void drawHoveredKey (juce::Graphics& g, juce::Rectangle<float> strip, const FrequencyAxis& axis,
                         float frequencyHz, juce::Colour colour);
}
