#pragma once

#include <juce_data_structures/juce_data_structures.h>

/** What the program reads from a saved tree (a host state, or a preset's two trees), and
    nothing else.

    A tree read from outside may carry content the program does not use: attributes and elements
    of another version, or of a file made by hand. When that content would take the written form
    past what the program's own reader takes back, the writers write this form instead:
    - "PluginState": its "version", then the first "Parameters", "Display" and "DisplaySettings"
      child, each in this form;
    - "Parameters": the entry of each of the twelve parameters that JUCE's parameter state
      takes (of several with one id, the last), with its "id" and "value";
    - "Display" and "DisplaySettings": the display properties of the editor and "presetName",
      and the first "PresetReference" child (the values of the twelve parameters, by id, the
      signature of the preset's file, and its first "Display" child's display properties), by
      which the editor tells whether the settings still match the current preset.

    Each value is kept as the program reads it: a parameter value or a number of the display as
    the shortest text of that number, a switch as 1 or 0, the preset name as it stands. A preset
    name that JUCE's writer cannot write in a form the markup gate admits (more characters it
    writes as references than a value may hold), or longer than maxNameBytes as written, is left
    out: the program never names a preset so.
*/
namespace KnownStateContent
{
    /** The longest preset name kept, as JUCE writes it: far beyond any the program gives. */
    constexpr int maxNameBytes = 64 * 1024;

    /** The tree in the form above; a tree of any other type gives an invalid tree. The form of
        a tree already in it is the same tree.
    */
    juce::ValueTree of (const juce::ValueTree& tree);
}
