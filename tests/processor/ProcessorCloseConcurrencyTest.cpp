#include "services/TemporaryUserHome.h"

#include <gtest/gtest.h>

#include <juce_core/juce_core.h>

namespace
{
    /** The figure the helper gave for one step ("<step> in <ms> ms"), or nothing without it. */
    std::optional<double> millisecondsOf (const juce::String& output, const juce::String& step)
    {
        for (const auto& line : juce::StringArray::fromLines (output))
            if (line.startsWith (step + " in ") && line.endsWith (" ms"))
                return line.fromFirstOccurrenceOf (" in ", false, false).getDoubleValue();

        return std::nullopt;
    }
}

TEST (ProcessorCloseConcurrency, ClosingDuringATenSecondNameLookupWaitsForNeitherRequest)
{
    // Far from the ten seconds the lookups take, and far above what closing really takes, so that
    // a loaded machine cannot fail it.
    constexpr double closeLimitMs = 1000.0;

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
        const auto taken = millisecondsOf (output, step);
        ASSERT_TRUE (taken.has_value()) << step << "\n" << output;
        EXPECT_LT (*taken, closeLimitMs) << step;
    }
}
