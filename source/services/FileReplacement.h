#pragma once

#include <juce_core/juce_core.h>

/** Replaces a file's content whole: a reader sees the old text or the new one, never a part, and
    a write that fails leaves the file as it was. Every file the program writes (the settings,
    presets, target curves) is written so.

    The text goes to a temporary file beside the file, is flushed to the disk, its size checked
    against the text (a full disk may take only a part of it) and then renamed over the file,
    which keeps its permissions, the owner's reading and writing added: a file saved is a file
    that loads. Every write's temporary file has a name of its own (the file's name, a dot, eight
    hex digits and ".tmp"), so two writers never meet in one; such files of the same extension
    that writers which are gone left in the folder (untouched for a quarter of an hour), and the
    file's own ".tmp" of earlier versions, are removed by the next write there. When the rename is refused, the temporary file is deleted and
    the file left as it was: nothing is deleted first or copied over it (JUCE's fallback, which
    can leave neither the old text nor the new one).
*/
namespace FileReplacement
{
    /** Who else may write the file meanwhile. */
    enum class Writers
    {
        /** Only the caller, which holds a lock of its own around the write (the settings file).
            A file that is a symbolic link is written through to the file the system reaches
            through it (see RealPath), beside which the temporary file then lies: the link stays
            a link.
        */
        locked,

        /** Anyone (presets, target curves): a symbolic link in the file's place is itself
            replaced, so that nothing is written outside its folder.
        */
        unlocked
    };

    /** Replaces the content of the file; false, with the file untouched and no temporary file
        left, when any step failed (a full disk, an unwritable or missing folder, a refused
        rename, a link into a folder that does not exist).
    */
    bool replace (const juce::File& file, const void* data, std::size_t size, Writers writers);
}
