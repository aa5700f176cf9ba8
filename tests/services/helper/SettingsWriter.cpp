#include "services/ScopedSettings.h"

#include <juce_events/juce_events.h>

// Usage: quarvane_settings_writer <key prefix> <count>
// Writes the keys <prefix>0 .. <prefix><count - 1> one handle each, as any part of the program does.
int main (int argc, char** argv)
{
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
