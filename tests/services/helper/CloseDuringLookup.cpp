#include "processor/QuarvaneAudioProcessor.h"

#include <juce_events/juce_events.h>

#include <unistd.h>

#include <cstdlib>
#include <iostream>

// Usage: quarvane_close_during_lookup [slow-start]
// Run with HOME at a fresh folder whose settings give analytics consent. It starts itself again
// with the slow name lookup and the slow libcurl set-up preloaded, builds the processor with both
// network services at names whose lookup hangs until this program lets it end, opens the editor,
// waits until both requests are inside their lookups, then closes the editor and destroys the
// processor and says how many lookups had ended by then, before it lets them end:
//   editor closed with <n> lookups ended
//   processor destroyed with <n> lookups ended
//   finished
// A close that waits for a request ends only after its lookup, which the stand-in ends on its own
// after a minute. "finished" comes only when the whole program, JUCE's shutdown included, reached
// its end.
// With "slow-start", libcurl's set-up takes three seconds (as on a starved machine) and the
// processor is destroyed as soon as it is built, with no editor: a close that gives a worker still
// in that set-up a time limit and then kills it aborts the program before "finished".
namespace
{
    constexpr int lookupsToWaitFor = 2;     // the update check and "plugin_loaded"
    constexpr int lookupStartLimitMs = 60000;
    constexpr auto slowStartMs = "3000";

    bool slowStart (int argc, char** argv)
    {
        return argc > 1 && juce::String (argv[1]) == "slow-start";
    }

    int rerunWithSlowLookup (int argc, char** argv)
    {
        auto preload = juce::String (QUARVANE_SLOW_NAME_LOOKUP) + ":" + QUARVANE_SLOW_LIBCURL_START;

        // A sanitizer's runtime, when preloaded, has to stay first.
        if (const auto* earlier = std::getenv ("LD_PRELOAD"))
            preload = juce::String (earlier) + ":" + preload;

        const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
        ::setenv ("LD_PRELOAD", preload.toRawUTF8(), 1);
        ::setenv ("QUARVANE_LOOKUP_LOG", home.getChildFile ("lookups.txt").getFullPathName().toRawUTF8(), 1);
        ::setenv ("QUARVANE_LOOKUP_RELEASE", home.getChildFile ("lookups-released").getFullPathName().toRawUTF8(), 1);

        if (slowStart (argc, argv))
            ::setenv ("QUARVANE_LIBCURL_START_DELAY_MS", slowStartMs, 1);

        ::execv ("/proc/self/exe", argv);

        std::cout << "cannot start again with the slow lookup\n";
        return 2;
    }

    int lookupsLogged (const juce::File& log, const juce::String& event)
    {
        juce::StringArray lines;
        log.readLines (lines);
        int count = 0;

        for (const auto& line : lines)
            count += line.startsWith (event + " ") ? 1 : 0;

        return count;
    }

    bool waitForLookups (const juce::File& log)
    {
        const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (lookupStartLimitMs);

        for (;;)
        {
            if (lookupsLogged (log, "started") >= lookupsToWaitFor)
                return true;

            if (juce::Time::getMillisecondCounter() > end)
                return false;

            juce::Thread::sleep (5);
        }
    }

    NetworkEndpoints::Services servicesBehindTheSlowLookup()
    {
        auto services = NetworkEndpoints::Services::offline();
        services.updateCheck = juce::URL ("https://updates.quarvane.test/plugins/quarvane/version.json");
        services.analytics = { juce::URL ("https://usage.quarvane.test/mp/collect"), "G-TEST123456", "Secret0Secret1Secret2x" };
        return services;
    }

    void releaseLookups()
    {
        juce::File (std::getenv ("QUARVANE_LOOKUP_RELEASE")).create();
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

        editor.reset();
        std::cout << "editor closed with " << lookupsLogged (log, "ended") << " lookups ended" << std::endl;
        processor.reset();
        std::cout << "processor destroyed with " << lookupsLogged (log, "ended") << " lookups ended" << std::endl;

        releaseLookups();
        return 0;
    }

    int closeDuringSlowStart (const juce::File& log)
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        std::make_unique<QuarvaneAudioProcessor> (servicesBehindTheSlowLookup()).reset();
        std::cout << "processor destroyed with " << lookupsLogged (log, "ended") << " lookups ended" << std::endl;

        releaseLookups();
        return 0;
    }
}

int main (int argc, char** argv)
{
    const auto* log = std::getenv ("QUARVANE_LOOKUP_LOG");

    if (log == nullptr)
        return rerunWithSlowLookup (argc, argv);

    const auto result = slowStart (argc, argv) ? closeDuringSlowStart (juce::File (log))
                                               : closeDuringLookups (juce::File (log));

    if (result == 0)
        std::cout << "finished" << std::endl;

    return result;
}
