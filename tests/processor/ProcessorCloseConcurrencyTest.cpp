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
}

// Both requests hang in their name lookups until the helper lets them end, after the close: a
// close that waited for either would end only when the stand-in lookup gives up on its own.
TEST (ProcessorCloseConcurrency, ClosingDuringAHangingNameLookupWaitsForNeitherRequest)
{
    const TemporaryUserHome home;
    home.writeStoredValues ({ { "analyticsConsent", "1" } });

    juce::ChildProcess helper;
    ASSERT_TRUE (helper.start (QUARVANE_CLOSE_DURING_LOOKUP));
    ASSERT_TRUE (helper.waitForProcessToFinish (120000));
    const auto output = helper.readAllProcessOutput();
    std::cout << output;

    // A thread killed at its stop limit aborts the helper before it says "finished".
    EXPECT_TRUE (output.contains ("finished")) << output;

    for (const auto* step : { "editor closed", "processor destroyed" })
    {
        const auto ended = lookupsEndedAt (output, step);
        ASSERT_TRUE (ended.has_value()) << step << "\n" << output;
        EXPECT_EQ (*ended, 0) << step;
    }
}
