#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <optional>
#include <string>

/** Points HOME at a fresh empty folder for its lifetime, so that whatever the code under test
    keeps per user (settings, presets) lands in a folder of its own and never in a real user's.
*/
class ScopedHome
{
public:
    ScopedHome()
    {
        if (const auto* previous = std::getenv ("HOME"))
            previousHome = previous;

        home.createDirectory();
        ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    }

    ~ScopedHome()
    {
        if (previousHome.has_value())
            ::setenv ("HOME", previousHome->c_str(), 1);
        else
            ::unsetenv ("HOME");

        home.deleteRecursively();
    }

    const juce::File& getHome() const noexcept { return home; }

private:
    juce::File home { juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getChildFile ("quarvane-home-" + juce::Uuid().toString()) };
    std::optional<std::string> previousHome;

    JUCE_DECLARE_NON_COPYABLE (ScopedHome)
};
