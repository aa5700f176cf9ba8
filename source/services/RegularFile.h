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

    /** The whole file, when it is a regular file of 1 to maxBytes bytes that does not change
        while it is read; false (and an empty block) otherwise.
    */
    bool read (const juce::File& file, juce::int64 maxBytes, Links links, juce::MemoryBlock& content);

    /** Whether the file itself, not what a link in its place points to, is a regular file. */
    bool isRegularItself (const juce::File& file);
}
