#include "ui/views/ScopeChannelSplit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{
    struct Split
    {
        std::vector<float> primary, secondary;
    };

    Split run (ScopeChannelSplit& split, int mode, const std::vector<float>& left, const std::vector<float>& right)
    {
        Split out { std::vector<float> (left.size()), std::vector<float> (left.size()) };
        split.process (mode, left.data(), right.data(), static_cast<int> (left.size()), out.primary.data(), out.secondary.data());
        return out;
    }
}

TEST (ScopeChannelSplit, EachModeSplitsAFrameIntoItsTwoTraces)
{
    struct Case
    {
        int mode;
        float primary, secondary;
    };

    // L = 0.6, R = 0.2. Tonal/Transient on the first frame after silence: the fast envelope
    // rises to 0.02 m, the slow one to 0.0003 m, so k = (0.02 - 0.0003) / 0.02.
    const float k = (0.02f - 0.0003f) / 0.02f;
    const Case cases[] = {
        { 0, 0.4f, 0.2f },
        { 1, 0.6f, 0.2f },
        { 2, k * 0.4f, (1.0f - k) * 0.4f },
        { 3, 0.4f, 0.4f },
        { 7, 0.4f, 0.2f }, // anything else is Mid/Side
    };

    for (const auto& c : cases)
    {
        ScopeChannelSplit split;
        const auto out = run (split, c.mode, { 0.6f }, { 0.2f });
        EXPECT_NEAR (out.primary[0], c.primary, 1.0e-6f) << "mode " << c.mode;
        EXPECT_NEAR (out.secondary[0], c.secondary, 1.0e-6f) << "mode " << c.mode;
    }
}

TEST (ScopeChannelSplit, AnOnsetIsTransientAndASteadyToneBecomesTonal)
{
    ScopeChannelSplit split;
    const int n = 48000;
    std::vector<float> tone (static_cast<size_t> (n));

    for (int i = 0; i < n; ++i)
        tone[static_cast<size_t> (i)] = 0.5f * std::sin (0.05f * static_cast<float> (i));

    // Silence first: k stays 0 until the fast envelope exceeds 1e-6, so all is tonal (and 0).
    const auto silent = run (split, 2, std::vector<float> (1000, 0.0f), std::vector<float> (1000, 0.0f));
    EXPECT_EQ (silent.primary.back(), 0.0f);
    EXPECT_EQ (split.getFastEnvelope(), 0.0f);

    const auto out = run (split, 2, tone, tone);
    const auto energy = [] (const std::vector<float>& v, int from, int to)
    {
        double sum = 0.0;
        for (int i = from; i < to; ++i)
            sum += v[static_cast<size_t> (i)] * v[static_cast<size_t> (i)];
        return sum;
    };

    // The onset shows in the transient (primary) trace; a second later the tone is mostly tonal.
    EXPECT_GT (energy (out.primary, 0, 400), 4.0 * energy (out.secondary, 0, 400));
    EXPECT_GT (energy (out.secondary, n - 4800, n), 4.0 * energy (out.primary, n - 4800, n));

    // The two parts always add up to the mid signal.
    for (int i = 0; i < n; i += 997)
        EXPECT_NEAR (out.primary[static_cast<size_t> (i)] + out.secondary[static_cast<size_t> (i)], tone[static_cast<size_t> (i)], 1.0e-6f);

    split.resetEnvelopes();
    EXPECT_EQ (split.getFastEnvelope(), 0.0f);
    EXPECT_EQ (split.getSlowEnvelope(), 0.0f);
}

TEST (ScopeChannelSplit, ASampleThatIsNotFiniteLeavesNoTrace)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();

    for (const int mode : { 0, 1, 2, 3 })
    {
        ScopeChannelSplit split;
        run (split, mode, { 0.5f, 0.5f }, { 0.5f, 0.5f });
        const float fast = split.getFastEnvelope(), slow = split.getSlowEnvelope();

        const auto out = run (split, mode, { nan, inf, -inf }, { 0.1f, nan, inf });

        for (size_t i = 0; i < 3; ++i)
        {
            EXPECT_TRUE (std::isfinite (out.primary[i])) << "mode " << mode;
            EXPECT_TRUE (std::isfinite (out.secondary[i])) << "mode " << mode;
        }

        EXPECT_EQ (split.getFastEnvelope(), fast) << "mode " << mode;
        EXPECT_EQ (split.getSlowEnvelope(), slow) << "mode " << mode;

        // The envelopes go on from where they were.
        const auto after = run (split, mode, { 0.5f }, { 0.5f });
        EXPECT_TRUE (std::isfinite (after.primary[0]));
    }

    // In Left/Right a finite channel still shows.
    ScopeChannelSplit split;
    const auto out = run (split, 1, { nan }, { 0.3f });
    EXPECT_EQ (out.primary[0], 0.0f);
    EXPECT_EQ (out.secondary[0], 0.3f);
}
