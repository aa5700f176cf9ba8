#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

/** A guideline of the spectrum: a straight line of a given tilt through a level at 1 kHz. */
struct ReferenceLine
{
    float slope = 0.0f;                             // dB per octave
    float anchorDb = -30.0f;                        // level at 1 kHz
    juce::Colour colour { 0xff808080 };             // stroke and label colour; alpha replaced when drawn
    juce::String label;                             // empty: no label
    bool enabled = false;
};

/** A label is a legend entry of at most this many characters; a longer one (typed, pasted or
    read from the settings file) is cut to it. Each character takes at most one reference when
    the label is stored, so the settings file's reader always takes it back.
*/
constexpr int maxReferenceLabelLength = 64;

/** The label as a line keeps it: its first maxReferenceLabelLength characters. */
juce::String clampReferenceLabel (const juce::String& label);

/** The spectrum holds six lines, the first lineCount of them in use. */
constexpr int maxReferenceLines = 6;

using ReferenceLineArray = std::array<ReferenceLine, maxReferenceLines>;

/** The colours of new lines, by index modulo six. */
extern const std::array<juce::Colour, maxReferenceLines> defaultLineColours;

/** The four built-in guidelines, all disabled: "Flat", "Pink", "Beige" and "Red" (0, -3, -4.5
    and -6 dB per octave through -30 dB).
*/
const std::array<ReferenceLine, 4>& referenceLinePresets();

/** An enabled flat line through -30 dB, labelled "Line " + (index + 1). */
ReferenceLine makeDefaultReferenceLine (int index);

/** The spectrum's initial lines: the four presets, then the default lines of index 4 and 5. */
ReferenceLineArray makeInitialReferenceLines();

/** Takes the next free slot into use with its default line and returns its index, or returns -1
    and changes nothing when all six are in use.
*/
int addReferenceLine (ReferenceLineArray& lines, int& lineCount);
