#include "services/ScopedSettings.h"

#include <juce_events/juce_events.h>

#include <csignal>
#include <iostream>

// Usage: quarvane_settings_writer <key prefix> <count>
// Writes the keys <prefix>0 .. <prefix><count - 1> one handle each, as any part of the program does.
//
// Usage: quarvane_settings_writer hold
// Opens a handle, says "held" on its output and stops itself while holding the file's lock, as a
// process stopped in a debugger (or by the system) would.
int main (int argc, char** argv)
{
    if (argc == 2 && juce::String (argv[1]) == "hold")
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        const ScopedSettings settings;
        std::cout << "held" << std::endl;
        std::raise (SIGSTOP);
        return 0;
    }

    if (argc != 3)
        return 2;

    const juce::ScopedJuceInitialiser_GUI juce;
    const juce::String prefix (argv[1]);
    const auto count = juce::String (argv[2]).getIntValue();

    for (int i = 0; i < count; ++i)
    {
        const ScopedSettings settings;

        if (auto* file = settings.getFile())
            file->setValue (prefix + juce::String (i), i);
    }

    return 0;
}
