#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/** The standalone wrapper's own file (~/.config/Quarvane.settings: the audio setup, the last
    state, the window's place), read and written only by the program's own code: it comes from
    outside like every other file.

    The file is the settings file's kind (see SettingsFile: a regular file within SettingsText's
    bounds, through the markup gate, hand-edited markup admitted, written through a link and
    under the lock beside it), and each value the wrapper reads must be of the form the wrapper
    writes: the audio setup markup of the kind JUCE writes, whole numbers for the window's place
    and the input's mute, and the state as JUCE's base64 text of at most a host state's size
    (JUCE's decoder writes past its block on a longer text).
*/
namespace WrapperSettingsFile
{
    /** Whether the wrapper may take these values (see above). */
    bool admitsValues (const juce::StringPairArray& values);

    /** The file's values, after the changes an earlier run left pending beside it have joined
        it: none for an absent file or something that is no file (a pipe, a folder), and none
        for a refused file, which is kept aside (see SettingsFile::keepAside) so that the wrapper
        starts with its defaults. Nothing when the file could not be read or kept aside (no
        permission, say): the wrapper must then never write it.
    */
    std::optional<juce::StringPairArray> read (const juce::File& file);
}
