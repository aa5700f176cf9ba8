#include "services/FileSignature.h"

FileSignature FileSignature::of (const juce::File& file)
{
    FileSignature signature;
    struct stat info {};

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
