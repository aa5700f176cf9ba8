#pragma once

#include "services/SettingsText.h"

#include <juce_core/juce_core.h>

/** The standalone wrapper's own file (~/.config/Quarvane.settings: the audio setup, the last
    state, the window's place), which JUCE's wrapper reads with JUCE's readers: it comes from
    outside like every other file, so it passes the program's own reader first.

    The file is read as the settings file is (a regular file within SettingsText's bounds, through
    the markup gate, hand-edited markup admitted), and each value the wrapper reads must be of
    the form the wrapper writes: the audio setup markup of the kind JUCE writes, whole numbers
    for the window's place and the input's mute, and the state as JUCE's base64 text of at most a
    host state's size (JUCE's decoder writes past its block on a longer text).
*/
namespace WrapperSettingsFile
{
    /** Whether the wrapper may take these values (see above). */
    bool admitsValues (const SettingsText::Entries& entries);

    /** Readies the file for JUCE's reader: a file refused is kept aside (see
        SettingsFile::keepAside), so that the wrapper starts with its defaults. Whether JUCE may
        then read the file's place: false when something is there that could not be read or kept
        aside (a pipe, a folder, a file without permission), which the wrapper must then leave alone.
    */
    bool prepare (const juce::File& file);
}
