/*
 * Checks SpectrumEngine against reference results computed here, covering its window, levels,
 * tilt, smoothing bands, ballistics, handling of non-finite samples, tonal and transient split,
 * allocation-free analysis and silent-frame shortcut. Signals are built by tones or noise and
 * split per channel mode by referenceSplit. History then places them in a wrapping circular
 * buffer, and EngineUnderTest runs processFrame on it, which updates curves the engine keeps
 * between calls. referenceMagnitudes and referenceLevels turn the same signals into expected
 * levels, and maxDeviation compares the two while ignoring differences below a cut level.
 */
#include "ui/views/SpectrumEngine.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

// Every expected value here is computed independently in double precision: the window and the
// levels from their formulas and a direct DFT, the tilt from its formula, the smoothing as a plain
// average. Only the smoothing band edges follow the engine's single-precision rule, which decides
// the integers at the band edges.
namespace
{
    constexpr double twoPi = 6.283185307179586476925;
    constexpr double defaultFloorDb = -90.0;
    // Every level comparison must agree within this many dB.
    constexpr double levelToleranceDb = 0.01;
    // Levels below this are treated as equal in most comparisons, so tiny differences deep in the
    // floor, where single-precision rounding dominates, do not fail a test.
    constexpr double comparedAboveDb = -80.0;

    using Samples = std::vector<double>;

    double referenceWindow (int i, int n)
    {
        // Dividing by n rather than n - 1 gives the periodic form, so the window does not repeat
        // its first value at i = n. At i = 0 the terms sum to 0.35875 - 0.48829 + 0.14128 -
        // 0.01168 = 0.00006.
        const double b = twoPi / n;
        return 0.35875 - 0.48829 * std::cos (b * i) + 0.14128 * std::cos (2.0 * b * i) - 0.01168 * std::cos (3.0 * b * i);
    }

    /** Magnitudes of bins 0 .. n/2 of the windowed signal, by a direct DFT. */
    std::vector<double> referenceMagnitudes (const Samples& signal)
    {
        const int n = static_cast<int> (signal.size());
        std::vector<double> cosTable ((size_t) n), sinTable ((size_t) n), windowed ((size_t) n);

        for (int i = 0; i < n; ++i)
        {
            // The angles for bin k at sample i are looked up at index (k * i) mod n, so one table
            // of n entries serves every bin.
            cosTable[(size_t) i] = std::cos (twoPi * i / n);
            sinTable[(size_t) i] = std::sin (twoPi * i / n);
            windowed[(size_t) i] = signal[(size_t) i] * referenceWindow (i, n);
        }

        std::vector<double> magnitudes ((size_t) (n / 2 + 1));

        for (int k = 0; k <= n / 2; ++k)
        {
            double re = 0.0, im = 0.0;

            for (int i = 0; i < n; ++i)
            {
                // The product is taken in long long so that k * i cannot overflow int. Reducing it
                // mod n picks the exact periodic angle from the table instead of evaluating a
                // large argument.
                const auto phase = (size_t) ((long long) k * i % n);
                re += windowed[(size_t) i] * cosTable[phase];
                // The minus sign follows the usual forward-transform convention; the magnitude
                // taken below does not depend on it.
                im -= windowed[(size_t) i] * sinTable[phase];
            }

            magnitudes[(size_t) k] = std::hypot (re, im);
        }

        return magnitudes;
    }

    double referenceLevel (double magnitude, int n, double floorDb = defaultFloorDb)
    {
        // For a bin-centred sine of amplitude 1 the magnitude is n / 2 times the window mean
        // 0.35875. That gives s ≈ 0.179375 × 5.5749 ≈ 1.0, so the level is about 0 dB, as
        // FullScaleBinCentredSineReadsZeroDb expects of the engine.
        const double s = magnitude * 5.5749 / n;
        // A zero magnitude gives s = 0, which would make log10 return minus infinity, so it goes
        // straight to the floor. Any level under the floor is raised to it.
        return s > 0.0 ? std::max (20.0 * std::log10 (s), floorDb) : floorDb;
    }

    std::vector<double> referenceLevels (const std::vector<double>& magnitudes, int n)
    {
        std::vector<double> levels;

        for (const double m : magnitudes)
            levels.push_back (referenceLevel (m, n));

        return levels;
    }

    struct Tone
    {
        // bin is in cycles per n samples and may be fractional, as with the half-bin cases; phase
        // is in radians.
        double bin, amplitude, phase;
    };

    // Sums the given sines into one signal of n samples. Each sine completes bin cycles over the
    // buffer, so a whole-number bin falls exactly on a DFT bin.
    Samples tones (int n, std::initializer_list<Tone> parts)
    {
        Samples s ((size_t) n, 0.0);

        for (const auto& t : parts)
            for (int i = 0; i < n; ++i)
                s[(size_t) i] += t.amplitude * std::sin (twoPi * t.bin * i / n + t.phase);

        return s;
    }

    Samples noise (int n, unsigned seed, double amplitude)
    {
        // A fixed seed makes every run produce the same noise, so the expected levels stay the
        // same from run to run.
        std::mt19937 generator (seed);
        std::uniform_real_distribution<double> uniform (-amplitude, amplitude);
        Samples s ((size_t) n);

        for (auto& x : s)
            x = uniform (generator);

        return s;
    }

    /** The primary and secondary signals that a channel mode analyses, in double precision. */
    std::pair<Samples, Samples> referenceSplit (int channelMode, const Samples& a, const Samples& b)
    {
        // Mode 1 keeps a and b as they are. Modes 2 and 3 give the mid signal (a + b) / 2 on both
        // outputs. Every other mode, including 0 and 7, gives mid and side (a - b) / 2.
        Samples primary (a.size()), secondary (a.size());

        for (size_t i = 0; i < a.size(); ++i)
        {
            const double mid = (a[i] + b[i]) * 0.5;
            primary[i] = channelMode == 1 ? a[i] : mid;
            secondary[i] = channelMode == 1 ? b[i] : (channelMode == 2 || channelMode == 3 ? mid : (a[i] - b[i]) * 0.5);
        }

        return { primary, secondary };
    }

    /** A circular history longer than one FFT whose window (starting near the end, so that it
        wraps) holds the two signals; every other frame is loud, so reading one would show.
    */
    struct History
    {
        // length is n + 37 and start is 50 before the end, so samples 0..49 land at the end of the
        // buffer and sample 50 wraps to index 0. For n = 256, length is 293 and start is 243.
        History (const Samples& a, const Samples& b)
            : length ((int) a.size() + 37), start (length - 50),
              left ((size_t) length, 1000.0f), right ((size_t) length, -1000.0f)
        {
            for (size_t i = 0; i < a.size(); ++i)
            {
                const auto k = (size_t) ((start + (int) i) % length);
                // Samples are stored as float, and that float is what the engine analyses.
                left[k] = (float) a[i];
                right[k] = (float) b[i];
            }
        }

        int length, start;
        std::vector<float> left, right;
    };

    /** An engine of the given order and channel mode, with release 0 so that each analysis shows
        the levels of its window alone, and its curves.
    */
    struct EngineUnderTest
    {
        EngineUnderTest (int order, int channelMode)
        {
            // The floor passed here is the same one referenceLevel clamps to, so floor values on
            // both sides match.
            engine.init (order, (float) defaultFloorDb);
            engine.setChannelMode (channelMode);
            // With release 0 the ballistics keep nothing from earlier frames: every analysis shows
            // the levels of its own window alone.
            engine.setRelease (0.0f);
            reset();
        }

        // Sizes the curves to the engine's bin count. Both level curves start at the floor and the
        // tonal average starts at 0, which is the starting point the reference computations
        // assume.
        void reset()
        {
            const auto bins = (size_t) engine.getNumBins();
            primary.assign (bins, (float) defaultFloorDb);
            secondary.assign (bins, (float) defaultFloorDb);
            tonalAverage.assign (bins, 0.0f);
        }

        void analyse (const Samples& a, const Samples& b)
        {
            const History history (a, b);
            // processFrame reads the window from the circular history starting at start and
            // updates the three curves in place.
            engine.processFrame (history.left.data(), history.right.data(), history.length, history.start,
                                 primary, secondary, tonalAverage);
        }

        SpectrumEngine engine;
        std::vector<float> primary, secondary, tonalAverage;
    };

    /** Largest difference between the two curves, with levels at or below cutDb counted as cutDb. */
    double maxDeviation (const std::vector<float>& actual, const std::vector<double>& expected, double cutDb = comparedAboveDb)
    {
        // A size mismatch is reported, and only the common prefix is then compared.
        EXPECT_EQ (actual.size(), expected.size());
        double worst = 0.0;

        for (size_t i = 0; i < std::min (actual.size(), expected.size()); ++i)
            worst = std::max (worst, std::abs (std::max ((double) actual[i], cutDb) - std::max (expected[i], cutDb)));

        return worst;
    }

    std::vector<BinRange> singlePrecisionRanges (int numBins, double sampleRate, int fftSize, double octaveDivisor)
    {
        // factor and the bin width w are single precision, as in the engine, because float
        // rounding decides which whole bin sits at each band edge.
        const auto factor = (float) std::exp2 (1.0 / octaveDivisor);
        const auto w = (float) (sampleRate / fftSize);
        std::vector<BinRange> ranges ((size_t) numBins);

        for (int i = 1; i < numBins; ++i)
        {
            const float f = (float) i * w;
            // The band reaches from f / factor up to f × factor, truncated to bins and clamped to
            // 1..numBins - 1. For divisor 6, factor is 2^(1/6) ≈ 1.1225, so bin 100 spans 89.09 →
            // 89 up to 112.25 → 112.
            ranges[(size_t) i] = { std::max (1, (int) (f / factor / w)), std::min ((int) (factor * f / w), numBins - 1) };
        }

        return ranges;
    }

    /** Each bin but bin 0 becomes the plain average of the levels in its range. */
    std::vector<double> averageOverRanges (const std::vector<double>& levels, const std::vector<BinRange>& ranges)
    {
        // Starting from a copy leaves bin 0 at its own level, since the loop starts at bin 1.
        auto smoothed = levels;

        for (size_t i = 1; i < levels.size(); ++i)
        {
            double sum = 0.0;

            for (int k = ranges[i].lo; k <= ranges[i].hi; ++k)
                sum += levels[(size_t) k];

            // Both edges are included, so the band 89..112 averages 24 levels.
            smoothed[i] = sum / (ranges[i].hi - ranges[i].lo + 1);
        }

        return smoothed;
    }
}

//==============================================================================
TEST (SpectrumEngine, WindowIsThePeriodicFourTermBlackmanHarris)
{
    // The sizes run from 256 to 16384 samples.
    for (const int order : { 8, 11, 13, 14 })
    {
        SpectrumEngine engine;
        engine.init (order, -90.0f);
        const auto& window = engine.getWindow();
        const int n = 1 << order;
        ASSERT_EQ ((int) window.size(), n);

        double worst = 0.0;

        for (int i = 0; i < n; ++i)
            worst = std::max (worst, std::abs (window[(size_t) i] - referenceWindow (i, n)));

        // Allows for the engine computing its window in lower precision than this reference.
        EXPECT_LT (worst, 2.0e-6) << "order " << order;
    }
}

// One parameterised level check: the FFT order, the channel mode, and a tone on each channel.
struct LevelCase
{
    int order, channelMode;
    Tone left, right;
};

class SpectrumEngineLevels : public testing::TestWithParam<LevelCase> {};

TEST_P (SpectrumEngineLevels, MatchADirectTransformOfTheSplitSignals)
{
    const auto& c = GetParam();
    const int n = 1 << c.order;
    // A quiet third tone checks the levels down toward -80 dB.
    const auto a = tones (n, { c.left, { 3.0, 0.0003, 0.4 } });
    const auto b = tones (n, { c.right });

    EngineUnderTest test (c.order, c.channelMode);
    test.analyse (a, b);

    const auto [primary, secondary] = referenceSplit (c.channelMode, a, b);
    // Each engine curve must match the direct transform of the corresponding reference signal from
    // the split.
    EXPECT_LT (maxDeviation (test.primary, referenceLevels (referenceMagnitudes (primary), n)), levelToleranceDb);
    EXPECT_LT (maxDeviation (test.secondary, referenceLevels (referenceMagnitudes (secondary), n)), levelToleranceDb);
}

// Half-bin tones (x.5) leak into neighbouring bins, which checks the window's sidelobes as well as
// the peaks. The order-9 case feeds identical channels in mode 0, so its side curve must be
// silent.
INSTANTIATE_TEST_SUITE_P (BinCentredAndHalfBinSines, SpectrumEngineLevels, testing::Values (
    LevelCase { 8, 1, { 10.0, 1.0, 0.0 }, { 20.5, 0.25, 1.0 } },
    LevelCase { 8, 0, { 10.5, 0.5, 0.3 }, { 40.0, 0.1, 2.0 } },
    LevelCase { 9, 0, { 17.0, 0.7, 0.0 }, { 17.0, 0.7, 0.0 } },
    LevelCase { 10, 3, { 100.5, 0.9, 0.2 }, { 33.0, 0.02, 0.0 } },
    LevelCase { 8, 7, { 60.0, 0.3, 0.0 }, { 61.5, 0.6, 0.5 } }));

TEST (SpectrumEngine, FullScaleBinCentredSineReadsZeroDb)
{
    // n = 8192 and bin 1000 is a whole bin, so all the sine's energy falls in one bin.
    constexpr int order = 13, n = 1 << order, bin = 1000;
    const auto sine = tones (n, { { (double) bin, 1.0, 0.0 } });

    EngineUnderTest test (order, 1);
    test.analyse (sine, sine);

    EXPECT_NEAR (test.primary[bin], 0.0, levelToleranceDb);
    EXPECT_NEAR (test.secondary[bin], 0.0, levelToleranceDb);
}

TEST (SpectrumEngine, IdenticalChannelsGiveEqualLeftRightCurvesAndASilentSide)
{
    constexpr int order = 9;
    const auto signal = noise (1 << order, 7, 0.5);

    EngineUnderTest leftRight (order, 1);
    leftRight.analyse (signal, signal);
    // The comparison is exact: identical inputs must give bit-identical curves, not merely close
    // ones.
    EXPECT_EQ (leftRight.primary, leftRight.secondary);

    EngineUnderTest midSide (order, 0);
    midSide.analyse (signal, signal);
    // In mode 0 the side signal is (a - b) / 2 = 0, so every bin must sit exactly at the floor.
    EXPECT_EQ (midSide.secondary, std::vector<float> (midSide.secondary.size(), (float) defaultFloorDb));
}

//==============================================================================
TEST (SpectrumEngine, TiltGainsFollowTheSlopeAround1kHz)
{
    struct TiltCase { float slope; double sampleRate; int order; };

    for (const auto& c : { TiltCase { 3.0f, 44100.0, 13 }, TiltCase { -9.0f, 48000.0, 8 },
                           TiltCase { 4.5f, 96000.0, 14 }, TiltCase { 12.0f, 44100.0, 14 } })
    {
        SpectrumEngine engine;
        engine.init (c.order, -90.0f);
        engine.setSampleRate (c.sampleRate);
        engine.setSlope (c.slope);

        const auto& gains = engine.getTiltGains();
        const int n = 1 << c.order;
        ASSERT_EQ ((int) gains.size(), n / 2 + 1);
        // Bin 0 has a frequency of 0, whose log2 would be minus infinity, so its gain is fixed at
        // 1.
        EXPECT_EQ (gains[0], 1.0f);

        for (int i = 1; i <= n / 2; ++i)
        {
            // The gain in dB is slope × log2(f / 1000) with f = i × sampleRate / n, so bins above
            // 1 kHz are raised for a positive slope.
            const double g = c.slope * std::log2 (i * c.sampleRate / n / 1000.0);
            // Gains of -100 dB or less become 0. For slope 12 at 44100 Hz and n = 16384, bin 1 is
            // 2.69 Hz, g ≈ 12 × -8.54 ≈ -102.5 dB, so the expected gain is 0. A zero expected gain
            // also makes the tolerance zero, so the engine must return exactly 0.
            const double expected = g > -100.0 ? std::pow (10.0, g / 20.0) : 0.0;
            // The tolerance scales with the expected gain, so small and large gains are held to
            // the same relative accuracy.
            ASSERT_NEAR (gains[(size_t) i], expected, expected * 1.0e-6) << "slope " << c.slope << " bin " << i;
        }
    }

    // Bins 256 and 512 sit exactly on 1 and 2 kHz here: +3 dB per octave is +3 dB between them.
    SpectrumEngine engine;
    // No init call is made here, so the engine's default size applies; 256 × 32000 / n = 1000
    // holds only when n is 8192.
    engine.setSampleRate (32000.0);
    engine.setSlope (3.0f);
    EXPECT_NEAR (20.0 * std::log10 (engine.getTiltGains()[512] / engine.getTiltGains()[256]), 3.0, 1.0e-5);

    // Slopes this close to zero must give gains of exactly 1, not merely close to 1.
    for (const float flat : { 0.0f, 0.0009f, -0.0009f })
    {
        engine.setSlope (flat);
        EXPECT_EQ (engine.getTiltGains(), std::vector<float> ((size_t) engine.getNumBins(), 1.0f)) << flat;
    }
}

TEST (SpectrumEngine, TiltRaisesEachBinByItsGain)
{
    constexpr int order = 9, n = 1 << order;
    constexpr double sampleRate = 48000.0;
    constexpr float slope = -6.0f;
    const auto a = tones (n, { { 5.0, 0.5, 0.0 }, { 150.5, 0.5, 1.0 } });

    EngineUnderTest test (order, 1);
    test.engine.setSampleRate (sampleRate);
    test.engine.setSlope (slope);
    test.analyse (a, a);

    auto expected = referenceMagnitudes (a);

    // The tilt multiplies linear magnitudes, which adds the gain in dB to each level. Bin 0 is
    // left untouched, matching its gain of 1.
    for (int i = 1; i < (int) expected.size(); ++i)
        expected[(size_t) i] *= std::pow (10.0, slope * std::log2 (i * sampleRate / n / 1000.0) / 20.0);

    EXPECT_LT (maxDeviation (test.primary, referenceLevels (expected, n)), levelToleranceDb);
}

//==============================================================================
TEST (SpectrumEngine, SmoothingRangesSpanTheOctaveFractionOfEachMode)
{
    // Indexed by mode - 1: mode 1 takes ±1/6 octave, which makes a third-octave band in total;
    // mode 2 takes ±1/12 and mode 3 takes ±1/24.
    constexpr double divisors[] = { 6.0, 12.0, 24.0 };

    for (int mode = 1; mode <= 3; ++mode)
        for (const int order : { 8, 12, 14 })
            for (const double sampleRate : { 44100.0, 48000.0, 96000.0 })
            {
                SpectrumEngine engine;
                engine.setSmoothingMode (mode);
                engine.setSampleRate (sampleRate);
                // The smoothing mode and sample rate are set before init, so the ranges must come
                // out right once init has run.
                engine.init (order, -90.0f);

                const int numBins = (1 << order) / 2 + 1;
                const auto expected = singlePrecisionRanges (numBins, sampleRate, 1 << order, divisors[mode - 1]);
                const auto& ranges = engine.getBinRanges();
                ASSERT_EQ (ranges.size(), expected.size());
                // Bin 0 is its own band.
                EXPECT_EQ (ranges[0].lo, 0);
                EXPECT_EQ (ranges[0].hi, 0);

                for (size_t i = 1; i < ranges.size(); ++i)
                {
                    ASSERT_EQ (ranges[i].lo, expected[i].lo) << "mode " << mode << " order " << order << " bin " << i;
                    ASSERT_EQ (ranges[i].hi, expected[i].hi) << "mode " << mode << " order " << order << " bin " << i;
                }
            }

    // Third-octave bands: bin 100 averages bins 89 .. 112.
    SpectrumEngine engine;
    // Since f / w equals i, the range of a bin depends on the sample rate and size only through
    // float rounding, so default settings suffice for bin 100.
    engine.setSmoothingMode (1);
    EXPECT_EQ (engine.getBinRanges()[100].lo, 89);
    EXPECT_EQ (engine.getBinRanges()[100].hi, 112);
}

TEST (SpectrumEngine, SmoothedCurvesAverageTheLevelsOverEachBand)
{
    constexpr int order = 9, n = 1 << order;
    constexpr double divisors[] = { 6.0, 12.0, 24.0 };
    const auto a = noise (n, 3, 0.8);
    const auto b = noise (n, 4, 0.3);
    const auto primaryLevels = referenceLevels (referenceMagnitudes (a), n);
    const auto secondaryLevels = referenceLevels (referenceMagnitudes (b), n);

    for (int mode = 1; mode <= 3; ++mode)
    {
        EngineUnderTest test (order, 1);
        test.engine.setSmoothingMode (mode);
        test.analyse (a, b);

        // Fixes the expected band edges. The rate given enters only through float rounding, since
        // f / w equals i.
        const auto ranges = singlePrecisionRanges (n / 2 + 1, 44100.0, n, divisors[mode - 1]);
        const auto smooth = [&ranges] (const std::vector<double>& levels) { return averageOverRanges (levels, ranges); };

        // Comparing down to the floor checks the whole curve, because smoothing mixes quiet bins
        // with loud ones.
        EXPECT_LT (maxDeviation (test.primary, smooth (primaryLevels), defaultFloorDb), levelToleranceDb) << mode;
        EXPECT_LT (maxDeviation (test.secondary, smooth (secondaryLevels), defaultFloorDb), levelToleranceDb) << mode;
        EXPECT_NEAR (test.primary[0], primaryLevels[0], levelToleranceDb) << "bin 0 is never smoothed";
    }
}

TEST (SpectrumEngine, AnUnknownSmoothingModeKeepsTheOneInForce)
{
    SpectrumEngine engine;
    engine.setSmoothingMode (2);
    // Copies the ranges of mode 2 so that they can be compared after each invalid request.
    const auto ranges = engine.getBinRanges();

    for (const int unknown : { -1, 4, 99 })
    {
        engine.setSmoothingMode (unknown);
        EXPECT_EQ (engine.getSmoothingMode(), 2);
        EXPECT_EQ (engine.getBinRanges()[200].lo, ranges[200].lo);
        EXPECT_EQ (engine.getBinRanges()[200].hi, ranges[200].hi);
    }
}

//==============================================================================
TEST (SpectrumEngine, BallisticsShowARiseAtOnceAndEaseEverythingElse)
{
    constexpr int order = 8, n = 1 << order, toneBin = 30;
    const auto a = tones (n, { { (double) toneBin, 0.5, 0.0 } });
    const auto levels = referenceLevels (referenceMagnitudes (a), n);

    // Offsets of the previous curve from the new level: a rise of more than 0.5 dB, a smaller
    // rise, no change and a fall.
    for (const float release : { 0.95f, 0.5f, 0.0f })
        for (const double offset : { -3.0, -0.6, -0.4, 0.0, 6.0, 40.0 })
        {
            EngineUnderTest test (order, 1);
            test.engine.setRelease (release);

            std::vector<double> previous (levels.size());

            for (size_t i = 0; i < levels.size(); ++i)
            {
                // The previous curve is rounded through float, exactly as it is stored in the
                // engine, so the expected result starts from the same values.
                previous[i] = (double) (float) (levels[i] + offset);
                test.primary[i] = (float) previous[i];
            }

            test.analyse (a, a);

            std::vector<double> expected (levels.size());

            for (size_t i = 0; i < levels.size(); ++i)
                expected[i] = levels[i] - previous[i] > 0.5 ? levels[i] : (1.0 - release) * levels[i] + release * previous[i];

            // A cut of -200 compares every bin, floor included.
            EXPECT_LT (maxDeviation (test.primary, expected, -200.0), levelToleranceDb) << "release " << release << " offset " << offset;
        }
}

TEST (SpectrumEngine, BallisticsCompareAgainstTheSmoothedCurve)
{
    constexpr int order = 9, n = 1 << order;
    constexpr double release = 0.6;
    const auto ranges = singlePrecisionRanges (n / 2 + 1, 44100.0, n, 12.0);

    const auto smooth = [&ranges] (const std::vector<double>& levels) { return averageOverRanges (levels, ranges); };

    const auto ballistics = [] (const std::vector<double>& levels, const std::vector<double>& previous)
    {
        std::vector<double> out (levels.size());

        for (size_t i = 0; i < levels.size(); ++i)
            out[i] = levels[i] - previous[i] > 0.5 ? levels[i] : (1.0 - release) * levels[i] + release * previous[i];

        return out;
    };

    EngineUnderTest test (order, 1);
    test.engine.setSmoothingMode (2);
    test.engine.setRelease ((float) release);

    // A loud analysis, then a quieter one that eases down from the smoothed first curve.
    std::vector<double> expected ((size_t) (n / 2 + 1), defaultFloorDb);

    for (const auto& signal : { noise (n, 11, 0.8), noise (n, 12, 0.1), noise (n, 13, 0.4) })
    {
        test.analyse (signal, signal);
        // The order matters: ballistics compare the new raw levels against the previous smoothed
        // curve, and smoothing is applied to the result.
        expected = smooth (ballistics (referenceLevels (referenceMagnitudes (signal), n), expected));
        EXPECT_LT (maxDeviation (test.primary, expected, defaultFloorDb), levelToleranceDb);
    }
}

TEST (SpectrumEngine, ASampleThatIsNotFiniteReadsAsSilenceAndLeavesNoTrace)
{
    constexpr int order = 9, n = 1 << order;
    const auto clean = tones (n, { { 40.0, 0.5, 0.0 }, { 90.5, 0.2, 1.0 } });
    const auto cleanLevels = referenceLevels (referenceMagnitudes (clean), n);

    const auto allFinite = [] (const std::vector<float>& values)
    {
        return std::all_of (values.begin(), values.end(), [] (float x) { return std::isfinite (x); });
    };

    // 3.0e38 is finite but close to the largest float, so it stresses every stage without being a
    // NaN or an infinity.
    for (const double bad : { std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity(), 3.0e38 })
    {
        auto broken = clean;
        broken[100] = bad;
        // The bad window sits between clean ones, so the frames after it show whether it left a
        // lasting effect.
        const Samples* const windows[] = { &clean, &broken, &clean, &clean };

        // Every stage on: the curves and the running average must stay finite through it all.
        for (int mode = 0; mode <= 3; ++mode)
        {
            EngineUnderTest test (order, mode);
            test.engine.setRelease (0.95f);
            test.engine.setSmoothingMode (1);
            test.engine.setSlope (3.0f);

            for (const auto* window : windows)
            {
                test.analyse (*window, *window);
                EXPECT_TRUE (allFinite (test.primary) && allFinite (test.secondary) && allFinite (test.tonalAverage))
                    << "sample " << bad << ", channel mode " << mode;
            }

            // Only in mode 2 is the running average checked. The tone at bin 40 must still build
            // it up after the bad window.
            if (mode == 2)
            {
                EXPECT_GT (test.tonalAverage[40], 0.0f) << "the running average goes on after " << bad;
            }
        }

        // The exact floor check below applies only to NaN and infinities; 3.0e38 has no exact
        // expected outcome here.
        if (std::isfinite (bad))
            continue;

        // Without release the broken window reads as the floor and the next one as itself.
        EngineUnderTest test (order, 1);
        test.analyse (broken, broken);
        // Every bin must be exactly the floor, with no NaN or stray value.
        EXPECT_EQ (test.primary, std::vector<float> ((size_t) (n / 2 + 1), (float) defaultFloorDb)) << bad;
        test.analyse (clean, clean);
        // With release 0, the clean window right after must read as if the bad one never came.
        EXPECT_LT (maxDeviation (test.primary, cleanLevels), levelToleranceDb) << bad;
    }
}

TEST (SpectrumEngine, TonalAndTransientPartsFollowTheRunningAverageOfTheTiltedMagnitudes)
{
    constexpr int order = 9, n = 1 << order;
    constexpr double sampleRate = 48000.0;
    constexpr float slope = -4.5f;
    // A steady tone, and a tone that jumps, drops, comes back and fades.
    const double jumpingAmplitudes[] = { 1.0, 0.2, 0.6, 0.05, 0.8 };

    EngineUnderTest test (order, 2);
    test.engine.setSampleRate (sampleRate);
    test.engine.setSlope (slope);
    std::vector<double> average ((size_t) (n / 2 + 1), 0.0);

    for (const double amplitude : jumpingAmplitudes)
    {
        // Bin 40 stays constant in both channels, while bin 100.5 changes amplitude on channel a
        // only.
        const auto a = tones (n, { { 40.0, 0.3, 0.0 }, { 100.5, amplitude, 0.7 } });
        const auto b = tones (n, { { 40.0, 0.3, 0.0 }, { 70.0, 0.5, 0.0 } });
        test.analyse (a, b);

        // Only the mid signal from the split matters for the reference; mode 2 builds both curves
        // from it.
        auto magnitudes = referenceMagnitudes (referenceSplit (2, a, b).first);

        for (int i = 1; i < (int) magnitudes.size(); ++i)
            magnitudes[(size_t) i] *= std::pow (10.0, slope * std::log2 (i * sampleRate / n / 1000.0) / 20.0);

        std::vector<double> transient (magnitudes.size()), tonal (magnitudes.size());

        for (size_t i = 0; i < magnitudes.size(); ++i)
        {
            // A one-pole average of the tilted linear magnitudes, starting from 0 like the
            // engine's tonal average. On the first frame the average is 0.15 m and the transient
            // part is 0.85 m.
            average[i] = average[i] * 0.85 + magnitudes[i] * 0.15;
            // The transient part is the excess over the average, and 0 when the tone drops below
            // it, as after the fall from 1.0 to 0.2.
            transient[i] = std::max (0.0, magnitudes[i] - average[i]);
            tonal[i] = average[i];
        }

        EXPECT_LT (maxDeviation (test.primary, referenceLevels (transient, n)), levelToleranceDb) << amplitude;
        EXPECT_LT (maxDeviation (test.secondary, referenceLevels (tonal, n)), levelToleranceDb) << amplitude;
    }
}

TEST (SpectrumEngine, AnalysisAllocatesNothing)
{
    constexpr int order = 10, n = 1 << order;
    const auto a = noise (n, 1, 0.5);
    const auto b = noise (n, 2, 0.5);
    // Built before the counting scope, so only processFrame itself is counted.
    const History history (a, b);

    for (int mode = 0; mode <= 3; ++mode)
    {
        EngineUnderTest test (order, mode);
        test.engine.setSmoothingMode (mode);
        test.engine.setSlope (3.0f);

        // Counts only the allocations made while this object is in scope.
        const ScopedAllocationCount allocations;
        test.engine.processFrame (history.left.data(), history.right.data(), history.length, history.start,
                                  test.primary, test.secondary, test.tonalAverage);
        EXPECT_EQ (allocations.getCount(), 0u) << "channel mode " << mode;
    }
}

// A window of digital silence gives, without its transforms, the very levels and tonal average
// that its transforms give: after loud windows too (the levels fall by their release), in every
// channel mode, with a tilt and smoothing.
TEST (SpectrumEngine, SilentFrameGivesWhatTheTransformsOfSilenceGive)
{
    constexpr int order = 10, n = 1 << order;
    const auto loud = noise (n, 7, 0.5), silence = Samples ((size_t) n, 0.0);

    for (const auto mode : { SpectrumEngine::midSide, SpectrumEngine::leftRight, SpectrumEngine::tonalTransient,
                             SpectrumEngine::monoSum })
    {
        SCOPED_TRACE (mode);
        // Two engines set up the same way: one transforms real silence, the other takes the
        // shortcut.
        EngineUnderTest transformed (order, mode), skipped (order, mode);

        for (auto* e : { &transformed, &skipped })
        {
            e->engine.setRelease (0.9f);
            e->engine.setSlope (4.5f);
            e->engine.setSmoothingMode (1);
            // Both get the same loud frame first, so that the silent frames start from non-floor
            // curves and a non-zero tonal average.
            e->analyse (loud, noise (n, 8, 0.25));
        }

        // Three frames check the release and the decay of the average over repeated steps, not
        // just one. Equality must be exact.
        for (int frame = 0; frame < 3; ++frame)
        {
            transformed.analyse (silence, silence);
            skipped.engine.processSilentFrame (skipped.primary, skipped.secondary, skipped.tonalAverage);

            EXPECT_EQ (skipped.primary, transformed.primary) << "frame " << frame;
            EXPECT_EQ (skipped.secondary, transformed.secondary) << "frame " << frame;
            EXPECT_EQ (skipped.tonalAverage, transformed.tonalAverage) << "frame " << frame;
        }
    }
}
