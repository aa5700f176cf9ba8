#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <optional>

/** The preset file format: an XML file whose root "Preset" holds the parameter state
    ("Parameters", one "PARAM" child per parameter with its "id" and plain "value") and the
    editor's display state ("Display", one attribute per property).
*/
namespace PresetFile
{
    /** Files larger than this are refused without being read. */
    constexpr juce::int64 maxFileSize = 1024 * 1024;

    /** What a readable preset holds. Either tree is invalid when the file lacks it. */
    struct Contents
    {
        juce::ValueTree parameters; // the first "Parameters" child; its values are all finite floats
        juce::ValueTree display;    // the first "Display" child
    };

    /** Reads a preset file. Nothing comes back when the file is not a regular file itself (a
        symbolic link is refused too), is larger than maxFileSize, does not pass the markup gate,
        has another root element than "Preset", or carries a parameter value that is not a finite
        float: such a preset is refused as a whole.
    */
    std::optional<Contents> read (const juce::File& file);

    /** read() for text already in memory. */
    std::optional<Contents> parse (const void* data, size_t size);

    /** The root element of a preset holding copies of both trees. */
    std::unique_ptr<juce::XmlElement> build (const juce::ValueTree& parameters, const juce::ValueTree& display);

    /** Writes a preset of both trees in JUCE's default XML text form, replacing the file whole
        (see FileReplacement), and only in a form that read() takes back. Trees that keep content
        from a read which the writer would take past the gate or maxFileSize are written with
        only what the program reads (KnownStateContent). False when the write failed (a full
        disk, a refused rename) or no form reads back: the file is then left as it was.
    */
    bool write (const juce::File& file, const juce::ValueTree& parameters, const juce::ValueTree& display);
}
