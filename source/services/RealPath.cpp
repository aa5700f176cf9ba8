#include "services/RealPath.h"

#include <climits>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace RealPath
{

namespace
{
    // As the system itself allows (its limit on links followed in one path).
    constexpr int maxLinksFollowed = 40;

    /** The folder the system resolves a path to, or nothing when it does not exist. */
    std::optional<std::string> realFolder (const std::string& folder)
    {
        char* const resolved = ::realpath (folder.c_str(), nullptr);

        if (resolved == nullptr)
            return std::nullopt;

        std::string result (resolved);
        std::free (resolved);
        return result;
    }

    /** What a symbolic link holds, or nothing when the path is no link. */
    std::optional<std::string> linkText (const std::string& path)
    {
        char text[PATH_MAX];
        const auto length = ::readlink (path.c_str(), text, sizeof (text));

        if (length < 0 || static_cast<std::size_t> (length) >= sizeof (text))
            return std::nullopt;

        return std::string (text, static_cast<std::size_t> (length));
    }
}

std::optional<juce::File> of (const juce::File& file)
{
    // The folder goes through realpath, which resolves it as the system does; the last part of
    // the path is followed by hand, so that a link to a file still to be written resolves too.
    auto path = file.getFullPathName().toStdString();

    for (int followed = 0; followed <= maxLinksFollowed; ++followed)
    {
        const auto slash = path.rfind ('/');

        if (slash == std::string::npos)
            return std::nullopt;

        const auto folder = realFolder (slash == 0 ? "/" : path.substr (0, slash));

        if (! folder.has_value())
            return followed == 0 ? std::optional<juce::File> (file) : std::nullopt;

        const auto resolved = (*folder == "/" ? "" : *folder) + "/" + path.substr (slash + 1);
        const auto text = linkText (resolved);

        if (! text.has_value())
            return juce::File (resolved);

        path = text->rfind ('/', 0) == 0 ? *text : (*folder == "/" ? "" : *folder) + "/" + *text;
    }

    return std::nullopt;
}

} // namespace RealPath
