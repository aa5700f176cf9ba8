#pragma once

#include <juce_core/juce_core.h>

/** Reads a file from outside whole, only when it is a regular file of a bounded size.

    The checks are made on the opened descriptor itself (fstat), so that a name swapped meanwhile
    for a pipe, a device or a larger file cannot slip past them, and the file is opened without
    blocking, so that a pipe never waits for a writer: pipes, devices and links to them are
    refused at once.
*/
namespace RegularFile
{
    /** Whether a symbolic link in the file's place is followed, or refused like any other file
        that is not regular.
    */
    enum class Links { followed, refused };

    /** What a read found. */
    enum class Outcome
    {
        read,       ///< The whole file, of 1 to maxBytes bytes.
        empty,      ///< A regular file of no bytes.
        tooLarge,   ///< A regular file beyond maxBytes.
        notRegular, ///< A pipe, a device, a folder, or a link where links are refused.
        failed      ///< It could not be opened or read (no permission, no descriptor free, an
                    ///< I/O error), or it changed while it was read: a later read may succeed.
    };

    /** Reads the whole file into content when it is a regular file of 1 to maxBytes bytes that
        does not change while it is read; content is empty for every other outcome.
    */
    Outcome load (const juce::File& file, juce::int64 maxBytes, Links links, juce::MemoryBlock& content);

    /** Whether load read the file. */
    bool read (const juce::File& file, juce::int64 maxBytes, Links links, juce::MemoryBlock& content);

    /** Whether the file itself, not what a link in its place points to, is a regular file. */
    bool isRegularItself (const juce::File& file);
}
