#include "processor/QuarvaneAudioProcessor.h"

#include <juce_events/juce_events.h>

#include <unistd.h>

#include <cstdlib>
#include <iostream>

// Usage: quarvane_close_during_lookup
// Run with HOME at a fresh folder whose settings give analytics consent. It starts itself again
// with the slow name lookup preloaded, builds the processor with both network services at names
// whose lookup takes ten seconds, opens the editor, waits until both requests are inside their
// lookups, then closes the editor and destroys the processor and says how long each took:
//   editor closed in <ms> ms
//   processor destroyed in <ms> ms
//   finished
// "finished" comes only when the whole program, JUCE's shutdown included, reached its end.
namespace
{
    constexpr int lookupsToWaitFor = 2;     // the update check and "plugin_loaded"
    constexpr int lookupStartLimitMs = 60000;

    int rerunWithSlowLookup (char** argv)
    {
        juce::String preload (QUARVANE_SLOW_NAME_LOOKUP);

        // A sanitizer's runtime, when preloaded, has to stay first.
        if (const auto* earlier = std::getenv ("LD_PRELOAD"))
            preload = juce::String (earlier) + ":" + preload;

        const auto log = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("lookups.txt");
        ::setenv ("LD_PRELOAD", preload.toRawUTF8(), 1);
        ::setenv ("QUARVANE_LOOKUP_LOG", log.getFullPathName().toRawUTF8(), 1);
        ::execv ("/proc/self/exe", argv);

        std::cout << "cannot start again with the slow lookup\n";
        return 2;
    }

    bool waitForLookups (const juce::File& log)
    {
        const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (lookupStartLimitMs);

        for (;;)
        {
            juce::StringArray started;
            log.readLines (started);
            started.removeEmptyStrings();

            if (started.size() >= lookupsToWaitFor)
                return true;

            if (juce::Time::getMillisecondCounter() > end)
                return false;

            juce::Thread::sleep (5);
        }
    }

    template <typename Step>
    double millisecondsTakenBy (Step&& step)
    {
        const auto start = juce::Time::getMillisecondCounterHiRes();
        step();
        return juce::Time::getMillisecondCounterHiRes() - start;
    }

    NetworkEndpoints::Services servicesBehindTheSlowLookup()
    {
        auto services = NetworkEndpoints::Services::offline();
        services.updateCheck = juce::URL ("https://updates.quarvane.test/plugins/quarvane/version.json");
        services.analytics = { juce::URL ("https://usage.quarvane.test/mp/collect"), "G-TEST123456", "Secret0Secret1Secret2x" };
        return services;
    }

    int closeDuringLookups (const juce::File& log)
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        auto processor = std::make_unique<QuarvaneAudioProcessor> (servicesBehindTheSlowLookup());
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor->createEditor());

        if (! waitForLookups (log))
        {
            std::cout << "the requests never reached their name lookups\n";
            return 3;
        }

        const auto editorClosed = millisecondsTakenBy ([&] { editor.reset(); });
        const auto processorDestroyed = millisecondsTakenBy ([&] { processor.reset(); });

        std::cout << "editor closed in " << editorClosed << " ms\n"
                  << "processor destroyed in " << processorDestroyed << " ms" << std::endl;
        return 0;
    }
}

int main (int, char** argv)
{
    const auto* log = std::getenv ("QUARVANE_LOOKUP_LOG");

    if (log == nullptr)
        return rerunWithSlowLookup (argv);

    const auto result = closeDuringLookups (juce::File (log));

    if (result == 0)
        std::cout << "finished" << std::endl;

    return result;
}
