#pragma once

#include "support/StateFromText.h"

#include <juce_core/juce_core.h>

/** A host state saved by another version of the program, of about the given size: the values
    this version reads (gain -6 dB, channel mode 2, view 1, preset "Foreign mix"), and beside them
    notes of that version's own, in the parameters and in the display, that this version keeps but
    does not use. The notes are accented text, which JUCE's writer turns into character
    references: written back whole, the state is far past the bound a host state has.
*/
inline juce::MemoryBlock foreignHostState (int bytes)
{
    const juce::String accented (juce::CharPointer_UTF8 ("\xc3\xa9"));
    const auto notes = juce::String::repeatedString (accented, bytes / 4);

    return stateFromText ("<PluginState version=\"1\">"
                          "<Parameters><PARAM id=\"gain\" value=\"-6\"/><PARAM id=\"dryWet\" value=\"75\"/>"
                          "<Automation notes=\"" + notes + "\"/></Parameters>"
                          "<Display channelMode=\"2\" viewMode=\"1\" presetName=\"Foreign mix\" notes=\"" + notes + "\">"
                          "<Layout pane=\"left\"/></Display></PluginState>");
}
