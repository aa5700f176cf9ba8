#include "services/TemporaryUserHome.h"

#include <gtest/gtest.h>

#include <juce_core/juce_core.h>

namespace
{
    /** The lookups the helper saw ended when a step was done ("<step> with <n> lookups ended"),
        or nothing without it.
    */
    std::optional<int> lookupsEndedAt (const juce::String& output, const juce::String& step)
    {
        for (const auto& line : juce::StringArray::fromLines (output))
            if (line.startsWith (step + " with ") && line.endsWith (" lookups ended"))
                return line.fromFirstOccurrenceOf (" with ", false, false).getIntValue();

        return std::nullopt;
    }

    /** Runs the close-time helper (with consent given, so both services ask) and returns all it
        said. It must end cleanly ("finished") with no thread killed: JUCE says so when it kills a
        thread that missed its stop limit, and such a kill can also abort the program.
    */
    juce::String runCloseHelper (const juce::StringArray& arguments)
    {
        const TemporaryUserHome home;
        home.writeStoredValues ({ { "analyticsConsent", "1" } });

        juce::ChildProcess helper;
        EXPECT_TRUE (helper.start (arguments));
        EXPECT_TRUE (helper.waitForProcessToFinish (120000));
        const auto output = helper.readAllProcessOutput();
        std::cout << output;

        EXPECT_TRUE (output.contains ("finished")) << output;
        EXPECT_FALSE (output.contains ("killing thread")) << output;
        return output;
    }
}

// Both requests hang in their name lookups until the helper lets them end, after the close: a
// close that waited for either would end only when the stand-in lookup gives up on its own.
TEST (ProcessorCloseConcurrency, ClosingDuringAHangingNameLookupWaitsForNeitherRequest)
{
    const auto output = runCloseHelper ({ QUARVANE_CLOSE_DURING_LOOKUP });

    for (const auto* step : { "editor closed", "processor destroyed" })
    {
        const auto ended = lookupsEndedAt (output, step);
        ASSERT_TRUE (ended.has_value()) << step << "\n" << output;
        EXPECT_EQ (*ended, 0) << step;
    }
}

// libcurl's set-up, which nothing can cancel, takes longer than any stop limit: a processor
// destroyed as soon as it is built still ends every thread of its own and the program ends cleanly.
TEST (ProcessorCloseConcurrency, ClosingDuringASlowLibcurlSetUpKillsNoThread)
{
    const auto output = runCloseHelper ({ QUARVANE_CLOSE_DURING_LOOKUP, "slow-start" });
    EXPECT_TRUE (lookupsEndedAt (output, "processor destroyed").has_value()) << output;
}
