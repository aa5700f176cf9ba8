#include "services/UpdateChecker.h"
#include "services/VersionDocument.h"

#include <cstddef>
#include <cstdint>

// Whatever body a web server sends must be refused or read without crashing, and a version it
// yields must be one the checker can compare.
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto version = VersionDocument::readVersion (data, size);

    if (version.isNotEmpty())
    {
        if (! VersionDocument::isValidVersion (version))
            __builtin_trap();

        if (UpdateChecker::compareVersions (version, version) != 0
            || UpdateChecker::compareVersions (version, "1.2.2") != -UpdateChecker::compareVersions ("1.2.2", version))
            __builtin_trap();
    }

    return 0;
}
