/*
 * Builds the hover readout texts: frequency, level, and the nearest equal-tempered note with its
 * offset in cents.
 */
#include "ui/views/HoverReadout.h"

#include <cmath>

namespace HoverReadout
{

juce::String frequencyText (float frequencyHz)
{
    if (frequencyHz >= 1000.0f)
        return juce::String (frequencyHz / 1000.0f, 2) + " kHz";

    return juce::String (static_cast<int> (frequencyHz)) + " Hz";
}

juce::String levelText (float db)
{
    return juce::String (db, 1) + " dB";
}

juce::String noteName (float frequencyHz)
{
    // The negated test also rejects NaN, and the bound keeps note at 0 or above, so the
    // pitch-class index and the octave stay valid.
    if (! (frequencyHz >= 8.18f))
        return {};

    static const char* const pitchClasses[] { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };

    // Worked example: 450 Hz gives 69.39, so note 69, +39 cents, named A4 (69 / 12 - 1 = 4).
    const auto exactNote = 12.0f * std::log2 (frequencyHz / 440.0f) + 69.0f;
    const auto note = juce::roundToInt (exactNote);
    const auto cents = juce::roundToInt ((exactNote - static_cast<float> (note)) * 100.0f);

    auto name = juce::String (pitchClasses[note % 12]) + juce::String (note / 12 - 1);

    if (cents != 0)
        name << (cents > 0 ? " +" : " ") << cents << juce::String (juce::CharPointer_UTF8 ("\xc2\xa2"));

    return name;
}

} // namespace HoverReadout
