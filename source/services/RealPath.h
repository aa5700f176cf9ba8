#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/** The file that the system itself reaches at a path, every symbolic link on the way followed as
    the system follows it: a ".." after a linked folder leads out of the folder linked to, not out
    of the link's own folder (juce::File reads ".." as text, and would lead elsewhere).

    The target need not exist, so a link to a file not yet written names the file a write creates.
*/
namespace RealPath
{
    /** The path the system resolves the file to, with no link or ".." left in it; the file as it
        stands when its own folder does not exist yet (a write then makes it), and nothing when a
        link leads into a folder that does not exist or too many links follow one another: the
        system writes nowhere then.
    */
    std::optional<juce::File> of (const juce::File& file);
}
