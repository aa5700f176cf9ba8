// A stand-in for the system's name lookup, preloaded (LD_PRELOAD) into the close-time helper so
// that a request stays inside its lookup for as long as a bad network would keep it there, while
// no name ever leaves the machine.
//
// A lookup of a name under the reserved ".test" domain hangs until the file that
// QUARVANE_LOOKUP_RELEASE names exists (or, against a run that hangs, for a minute at most), and
// the name is then not found; any other name is not found at once. Each lookup of a ".test" name
// is written to the file that QUARVANE_LOOKUP_LOG names as it starts ("started <name>") and as it
// ends ("ended <name>").

#include <fcntl.h>
#include <netdb.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
    constexpr int longestHangMs = 60000;
    constexpr int lookMs = 5;

    bool isTestName (const char* name)
    {
        const std::string text (name != nullptr ? name : "");
        const std::string domain (".test");
        return text.size() > domain.size() && text.compare (text.size() - domain.size(), domain.size(), domain) == 0;
    }

    void logLookup (const char* event, const char* name)
    {
        const auto* log = std::getenv ("QUARVANE_LOOKUP_LOG");

        if (log == nullptr)
            return;

        const auto line = std::string (event) + " " + name + "\n";
        const auto file = ::open (log, O_WRONLY | O_CREAT | O_APPEND, 0600);

        if (file < 0)
            return;

        [[maybe_unused]] const auto written = ::write (file, line.data(), line.size());
        ::close (file);
    }

    void hangUntilReleased()
    {
        const auto* release = std::getenv ("QUARVANE_LOOKUP_RELEASE");

        for (int waited = 0; waited < longestHangMs; waited += lookMs)
        {
            if (release != nullptr && ::access (release, F_OK) == 0)
                return;

            ::usleep (lookMs * 1000);
        }
    }
}

extern "C" int getaddrinfo (const char* name, const char*, const addrinfo*, addrinfo** result)
{
    *result = nullptr;

    if (isTestName (name))
    {
        logLookup ("started", name);
        hangUntilReleased();
        logLookup ("ended", name);
    }

    return EAI_NONAME;
}
