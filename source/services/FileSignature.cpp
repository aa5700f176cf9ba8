/*
 * Captures a file's identity and state from stat (device, inode, mode, size, and modification and
 * change times to the nanosecond), or only its absence when stat fails. Two signatures compare
 * equal only when every one of these fields matches. toText writes a present signature as eight
 * colon-separated decimal numbers and an absent one as empty text. fromText accepts only text of
 * exactly that shape and always yields a present signature.
 */
#include "services/FileSignature.h"

#include <charconv>

FileSignature FileSignature::of (const juce::File& file)
{
    FileSignature signature;
    struct stat info {};

    // stat follows symbolic links, so a link is described by the file it reaches.
    if (::stat (file.getFullPathName().toRawUTF8(), &info) == 0)
    {
        signature.present = true;
        signature.device = info.st_dev;
        signature.inode = info.st_ino;
        signature.mode = info.st_mode;
        signature.size = info.st_size;
        signature.modified = info.st_mtim;
        signature.changed = info.st_ctim;
    }

    return signature;
}

bool FileSignature::operator== (const FileSignature& other) const noexcept
{
    const auto sameTime = [] (const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; };

    return present == other.present && device == other.device && inode == other.inode && mode == other.mode
        && size == other.size && sameTime (modified, other.modified) && sameTime (changed, other.changed);
}

namespace
{
    constexpr int signatureFields = 8;

    // Eight numbers of at most 20 digits and a sign each, and the separators.
    constexpr int longestSignatureText = signatureFields * 22;

    /** Reads a whole field into value; false when it is not a number of the value's type. */
    template <typename Number>
    bool readField (const juce::String& field, Number& value)
    {
        const auto* begin = field.toRawUTF8();
        const auto* end = begin + field.getNumBytesAsUTF8();
        const auto [stop, error] = std::from_chars (begin, end, value);
        // Requiring stop == end rejects trailing text: for "12x", from_chars stops at 'x', so the
        // field fails. from_chars also takes no leading '+' or blank.
        return field.isNotEmpty() && error == std::errc() && stop == end;
    }
}

juce::String FileSignature::toText() const
{
    if (! present)
        return {};

    const juce::String fields[] { juce::String (static_cast<juce::uint64> (device)), juce::String (static_cast<juce::uint64> (inode)),
                                  juce::String (static_cast<juce::uint64> (mode)), juce::String (static_cast<juce::int64> (size)),
                                  juce::String (static_cast<juce::int64> (modified.tv_sec)), juce::String (static_cast<juce::int64> (modified.tv_nsec)),
                                  juce::String (static_cast<juce::int64> (changed.tv_sec)), juce::String (static_cast<juce::int64> (changed.tv_nsec)) };
    return juce::StringArray (fields, signatureFields).joinIntoString (":");
}

std::optional<FileSignature> FileSignature::fromText (const juce::String& text)
{
    // The length bound is checked before splitting, so oversized text is never tokenised. The
    // limit is 8 × 22 = 176 characters.
    if (text.length() > longestSignatureText)
        return std::nullopt;

    const auto fields = juce::StringArray::fromTokens (text, ":", {});
    FileSignature signature;
    signature.present = true;

    // A timespec's nanoseconds must lie in 0 to 999999999, so 1000000000 is refused here rather
    // than stored.
    const auto nanoseconds = [] (long value) { return value >= 0 && value < 1000000000L; };

    // off_t is signed, so "-5" reads as a valid size and has to be rejected separately.
    if (fields.size() != signatureFields || ! readField (fields[0], signature.device) || ! readField (fields[1], signature.inode)
        || ! readField (fields[2], signature.mode) || ! readField (fields[3], signature.size) || signature.size < 0
        || ! readField (fields[4], signature.modified.tv_sec) || ! readField (fields[5], signature.modified.tv_nsec)
        || ! readField (fields[6], signature.changed.tv_sec) || ! readField (fields[7], signature.changed.tv_nsec)
        || ! nanoseconds (signature.modified.tv_nsec) || ! nanoseconds (signature.changed.tv_nsec))
        return std::nullopt;

    return signature;
}
