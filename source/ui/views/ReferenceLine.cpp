/*
 * Builds reference lines: a table of six colours, four disabled preset guidelines, and default
 * lines that are enabled and flat. addReferenceLine() places a new default line in the next free
 * slot of the six-slot array and advances the count.
 */
#include "ui/views/ReferenceLine.h"

const std::array<juce::Colour, maxReferenceLines> defaultLineColours {
    juce::Colour (0xff4488aa), juce::Colour (0xffaa8844), juce::Colour (0xff88aa44),
    juce::Colour (0xffaa4488), juce::Colour (0xff44aaaa), juce::Colour (0xff8888aa)
};

const std::array<ReferenceLine, 4>& referenceLinePresets()
{
    static const std::array<ReferenceLine, 4> presets {{
        { 0.0f, -30.0f, juce::Colour (0xff888888), "Flat", false },
        { -3.0f, -30.0f, juce::Colour (0xff44aa88), "Pink", false },
        { -4.5f, -30.0f, juce::Colour (0xff8844aa), "Beige", false },
        { -6.0f, -30.0f, juce::Colour (0xffaa4444), "Red", false },
    }};

    return presets;
}

juce::String clampReferenceLabel (const juce::String& label)
{
    // Keeps the first maxReferenceLabelLength characters; a shorter label is returned unchanged.
    return label.substring (0, maxReferenceLabelLength);
}

ReferenceLine makeDefaultReferenceLine (int index)
{
    const auto colourIndex = static_cast<size_t> (juce::jmax (index, 0) % maxReferenceLines);
    return { 0.0f, -30.0f, defaultLineColours[colourIndex], "Line " + juce::String (index + 1), true };
}

ReferenceLineArray makeInitialReferenceLines()
{
    const auto& presets = referenceLinePresets();
    return { presets[0], presets[1], presets[2], presets[3],
             makeDefaultReferenceLine (4), makeDefaultReferenceLine (5) };
}

int addReferenceLine (ReferenceLineArray& lines, int& lineCount)
{
    if (lineCount >= maxReferenceLines)
        return -1;

    // A negative lineCount counts as 0, so slot 0 is filled and the count becomes 1.
    const auto index = juce::jmax (lineCount, 0);
    lines[static_cast<size_t> (index)] = makeDefaultReferenceLine (index);
    lineCount = index + 1;
    return index;
}
