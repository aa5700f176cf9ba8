#pragma once

#include <juce_core/juce_core.h>

/** Replaces a file's content whole: a reader sees the old text or the new one, never a part, and
    a write that fails leaves the file as it was.

    The text goes to one temporary file of a fixed name beside the file (its name and ".tmp"; one
    that a killed process left there is written over), is flushed to the disk and renamed over
    the file, which keeps its permissions. A file that is a symbolic link is written through to
    the file the system reaches through it (see RealPath), beside which the temporary file then
    lies: the link stays a link. Callers that share the file with other processes hold a lock of
    their own around this.
*/
namespace FileReplacement
{
    /** Replaces the content of the file; false, with the file untouched and no temporary file
        left, when any step failed (a full disk, an unwritable folder, a link into a folder that
        does not exist).
    */
    bool replace (const juce::File& file, const void* data, std::size_t size);
}
