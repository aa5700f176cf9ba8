#pragma once

#include <juce_core/juce_core.h>

#include <optional>

#include <sys/stat.h>

/** What one stat call tells about a file: enough to see that it was replaced or rewritten
    without reading it. A file replaced by a rename is a new inode; one written in place has a
    new modification or change time, and usually a new size.
*/
struct FileSignature
{
    /** The signature of whatever is at this path now; an absent path has one too. */
    static FileSignature of (const juce::File& file);

    bool exists() const noexcept        { return present; }
    bool isRegularFile() const noexcept { return present && S_ISREG (mode); }

    /** The signature of a present file as text, to be stored beside what it describes (eight
        decimal numbers separated by ':'); empty for an absent one.
    */
    juce::String toText() const;

    /** A stored text read back as outside data: a present file's signature only when the text
        has exactly toText's form, every number within its field's range.
    */
    static std::optional<FileSignature> fromText (const juce::String& text);

    bool operator== (const FileSignature& other) const noexcept;
    bool operator!= (const FileSignature& other) const noexcept { return ! operator== (other); }

private:
    bool present = false;
    dev_t device = 0;
    ino_t inode = 0;
    mode_t mode = 0;
    off_t size = 0;
    timespec modified {}, changed {};
};
