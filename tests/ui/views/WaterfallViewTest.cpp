/*
 * Tests a scrolling spectrogram view through a fixture that fills a stream with synthetic stereo
 * frames and moves the view forward by ticks of a given number of frames. Each test changes a
 * setting or a signal, ticks, and then reads the picture. It reads stored row values by age (age 0
 * is the newest row), the painted image, or a render at a chosen display scale. The fixture is
 * itself a Rig, so `this` can stand beside extra Rig objects when a test needs two views side by
 * side or a fresh view for each case. Stored values are -1 for a row not yet written and otherwise
 * lie from 0 to 1. The last test drives the picture ring directly, without a view.
 */
#include "WaterfallTestSupport.h"

#include <algorithm>
#include <limits>

using namespace WaterfallTest;

namespace
{
    using Waterfall = ViewFixture;

    /** How many columns of the values lie within the given distance of their largest. */
    int columnsNearPeak (const std::vector<float>& values, float distance)
    {
        // The peak comes from max_element, so values must not be empty. Example: {0.2, 0.9, 0.88,
        // 0.5} with distance 0.06 gives a threshold of 0.84 and a count of 2.
        const auto peak = *std::max_element (values.begin(), values.end());
        // The peak always passes its own test, so any non-empty row counts at least one column.
        return (int) std::count_if (values.begin(), values.end(), [=] (float v) { return v >= peak - distance; });
    }

    // A NaN fails both tests, because every comparison with NaN is false, so this check also
    // catches non-finite values that reach the picture.
    bool everyValueIsEmptyOrNormalised (const WaterfallPicture& picture)
    {
        // Walks rows by age rather than by storage row, so the check does not depend on where the
        // ring's write row stands.
        for (int age = 0; age < picture.getHeight(); ++age)
            for (int x = 0; x < picture.getWidth(); ++x)
                if (const auto v = picture.getValue (x, age); ! (v == -1.0f || (v >= 0.0f && v <= 1.0f)))
                    return false;

        return true;
    }
}

//==============================================================================
TEST (WaterfallSetup, ConstructionConfiguresHopRangeColoursAndWarmUp)
{
    // Built without the fixture, so these are the view's defaults before any size or sample rate
    // is set.
    const WaterfallView view;

    EXPECT_EQ (view.getFftSize(), 4096);
    // 44100 / 120 is 367.5, and the view gives 368.
    EXPECT_EQ (view.getHopSize(), 368);                 // 44.1 kHz at 120 rows per second
    // Before the first row, the view waits for one full FFT of frames.
    EXPECT_EQ (view.getWarmUpFrames(), 4096);
    EXPECT_FLOAT_EQ (view.getAxis().minHz, 20.0f);
    EXPECT_FLOAT_EQ (view.getAxis().maxHz, 20000.0f);
    // The span is log2 of 20000 / 20, about ten octaves.
    EXPECT_FLOAT_EQ (view.getAxis().log2Span, std::log2 (1000.0f));
    EXPECT_EQ (view.getColourTable(), WaterfallColourMaps::buildTable (0));
    EXPECT_EQ (view.getBackgroundColour(), juce::Colour (ThemePalette::background));
    EXPECT_EQ (view.getLabelColour(), juce::Colour (ThemePalette::textMuted));
    EXPECT_EQ (view.getGridColour(), juce::Colour (ThemePalette::border).withAlpha ((juce::uint8) 0x80));
    EXPECT_TRUE (view.isOpaque());
    EXPECT_TRUE (view.isReassigning());
}

// Each case starts on a fresh Rig, so one case's change cannot carry into the next.
TEST_F (Waterfall, SettingsKeepTheirRanges)
{
    struct Case
    {
        const char* what;
        std::function<void (WaterfallView&)> change;
        std::function<double (const WaterfallView&)> read;
        double expected;
    };

    // Each reader casts to double so that one Case type can compare integer, float and enum
    // settings alike.
    const auto order = [] (const WaterfallView& v) { return (double) v.getFftOrder(); };
    const auto speed = [] (const WaterfallView& v) { return (double) v.getScrollSpeed(); };
    const auto scheme = [] (const WaterfallView& v) { return (double) v.getColourScheme(); };
    const auto mode = [] (const WaterfallView& v) { return (double) v.getChannelMode(); };
    const auto bright = [] (const WaterfallView& v) { return (double) v.getBrightness(); };
    const auto hop = [] (const WaterfallView& v) { return (double) v.getHopSize(); };

    // From the cases: FFT order clamps to 11..13, speed to 1..1000, scheme to 0..3 and brightness
    // to 0..2. An unknown or negative channel mode reads as 0, even after another mode was set. A
    // NaN brightness leaves the last value. The hop is the rate over the speed (48000 / 120 = 400
    // at the fixture's rate), but never more than one FFT: speed 1 gives 4096, and 2048 once the
    // order drops to 11.
    const Case cases[] {
        { "order below", [] (auto& v) { v.setFftOrder (5); }, order, 11 },
        { "order above", [] (auto& v) { v.setFftOrder (99); }, order, 13 },
        { "speed below", [] (auto& v) { v.setScrollSpeed (0); }, speed, 1 },
        { "speed above", [] (auto& v) { v.setScrollSpeed (5000); }, speed, 1000 },
        { "scheme below", [] (auto& v) { v.setColourScheme (2); v.setColourScheme (-3); }, scheme, 0 },
        { "scheme above", [] (auto& v) { v.setColourScheme (9); }, scheme, 3 },
        { "mode unknown", [] (auto& v) { v.setChannelMode (2); v.setChannelMode (7); }, mode, 0 },
        { "mode negative", [] (auto& v) { v.setChannelMode (3); v.setChannelMode (-1); }, mode, 0 },
        { "mode kept", [] (auto& v) { v.setChannelMode (3); }, mode, 3 },
        { "brightness below", [] (auto& v) { v.setBrightness (-1.0f); }, bright, 0 },
        { "brightness above", [] (auto& v) { v.setBrightness (3.0f); }, bright, 2 },
        { "brightness NaN", [] (auto& v) { v.setBrightness (0.5f); v.setBrightness (std::numeric_limits<float>::quiet_NaN()); }, bright, 0.5 },
        { "hop at 48 kHz", [] (auto& v) { v.setScrollSpeed (120); }, hop, 400 },
        { "hop at most one FFT", [] (auto& v) { v.setScrollSpeed (1); }, hop, 4096 },
        { "hop follows a smaller FFT", [] (auto& v) { v.setScrollSpeed (1); v.setFftOrder (11); }, hop, 2048 },
    };

    for (const auto& c : cases)
    {
        Rig rig;
        c.change (rig.view);
        // The case name goes into the failure message, since every case shares one expectation
        // line.
        EXPECT_EQ (c.read (rig.view), c.expected) << c.what;
    }
}

//==============================================================================
TEST_F (Waterfall, EachTickAddsOneRowPerHopUpToFour)
{
    struct Case { double rate; int rowsPerSecond; int hop; };

    // The hop is the rate over rows per second: 96000 / 240 = 400 and 48000 / 60 = 800.
    for (const auto c : { Case { 44100.0, 120, 368 }, Case { 48000.0, 120, 400 }, Case { 96000.0, 120, 800 },
                          Case { 48000.0, 60, 800 }, Case { 96000.0, 240, 400 } })
    {
        SCOPED_TRACE (juce::String (c.rate) + " Hz, " + juce::String (c.rowsPerSecond) + " rows/s");
        // The rate is set before the speed, so the hop is worked out at the new rate.
        useSampleRate (c.rate);
        view.setScrollSpeed (c.rowsPerSecond);
        ASSERT_EQ (view.getHopSize(), c.hop);
        ASSERT_EQ (countRows(), 0);     // a new rate clears
        warmUp();

        // The 10-hop tick is more than maxRowsPerTick, so it checks the cap; the others stay below
        // it.
        for (const int hops : { 1, 3, 10, 2 })
        {
            const int before = countRows();
            const int writeRow = view.getPicture().getWriteRow();
            tick (hops * c.hop);

            const int added = std::min (hops, WaterfallView::maxRowsPerTick);
            EXPECT_EQ (countRows() - before, added) << hops << " hops";
            // The write row moves back by one for each row added, wrapping around the plot height.
            // Adding plotHeight keeps the left side of % non-negative: write row 1, 3 rows added,
            // height 100 gives (1 - 3 + 100) % 100 = 98.
            EXPECT_EQ (view.getPicture().getWriteRow(), (writeRow - added + plotHeight) % plotHeight);
        }

        // Part of a hop waits for the rest.
        const int before = countRows();
        tick (c.hop / 2);
        EXPECT_EQ (countRows(), before);
        // c.hop - c.hop / 2 makes the two ticks add up to exactly one hop even when the hop is
        // odd.
        tick (c.hop - c.hop / 2);
        EXPECT_EQ (countRows(), before + 1);
    }
}

TEST_F (Waterfall, FreezingOrHidingStopsTheScroll)
{
    warmUp();
    const int rows = countRows();
    const int writeRow = view.getPicture().getWriteRow();

    // While frozen, ten ticks' worth of hops reach the view and still add no row and leave the
    // write row where it was.
    view.setFrozen (true);
    for (int i = 0; i < 5; ++i)
        tick (view.getHopSize() * 2);
    EXPECT_EQ (countRows(), rows);
    EXPECT_EQ (view.getPicture().getWriteRow(), writeRow);

    view.setFrozen (false);
    view.setVisible (false);
    tick (view.getHopSize());
    EXPECT_EQ (countRows(), rows);

    // Exactly one row follows one hop, so the hop that passed while the view was hidden does not
    // add a row later.
    view.setVisible (true);
    tick (view.getHopSize());
    EXPECT_EQ (countRows(), rows + 1);
}

TEST_F (Waterfall, FirstRowAfterAnFftSizeChangeWaitsForAFullFft)
{
    // Order 12 comes last so that it is a real change from 13; each order differs from the order
    // before it, so the picture always clears.
    for (const int order : { 11, 13, 12 })
    {
        warmUp();
        view.setFftOrder (order);
        const int fftSize = 1 << order;
        EXPECT_EQ (view.getWarmUpFrames(), fftSize);
        EXPECT_EQ (countRows(), 0);

        int frames = 0;

        // The frame bound stops the loop if no row ever comes; the second expectation then fails.
        while (countRows() == 0 && frames < 4 * fftSize)
        {
            tick (view.getHopSize());
            frames += view.getHopSize();
        }

        // Together the two checks put the first row in the tick that completes one full FFT of
        // frames. At order 11 with a 400-frame hop, the tick that brings the total to 2400 draws
        // it, while 2000 was not yet enough.
        EXPECT_GE (frames, fftSize) << "order " << order;
        EXPECT_LT (frames - view.getHopSize(), fftSize) << "order " << order;
    }
}

//==============================================================================
TEST_F (Waterfall, SineBetweenBinsLandsInTheColumnOfItsTrueFrequency)
{
    // At 48 kHz and 4096 points a bin is 11.7 Hz wide, 5 to 17 columns at these frequencies, and
    // each tone lies a quarter to a half bin away from the nearest bin centre.
    const double binWidth = 48000.0 / 4096.0;
    warmUp();

    for (const double frequency : { 100.0, 134.0, 161.0, 216.0, 300.0 })
    {
        SCOPED_TRACE (juce::String (frequency) + " Hz");
        // An amplitude of 0.5 is -6 dBFS, the level the expectation below checks.
        stream.frame = sine (frequency, 0.5);
        // One full FFT of frames replaces the whole window with this tone, so no earlier frequency
        // is left in it.
        tick (view.getFftSize());

        const int column = brightestColumn (0);
        // Maps the brightest column back to a frequency, so the check is made in Hz, to within a
        // quarter bin (about 2.9 Hz).
        const auto shown = view.getAxis().frequencyForPosition ((float) column, (float) plotWidth);
        EXPECT_LE (std::abs (column - columnOf (frequency)), 1);
        EXPECT_LT (std::abs (shown - frequency), binWidth / 4.0);

        // -6 dBFS on a 100 dB scale, less at most the window's scalloping loss.
        EXPECT_NEAR (row (0)[(size_t) column], 0.94f, 0.012f);
        // With reassignment the tone's energy gathers into at most three columns within 0.06 of
        // the peak.
        const int reassignedWidth = columnsNearPeak (row (0), 0.06f);
        EXPECT_LE (reassignedWidth, 3);

        // The plain spectrum draws the same tone across the interpolated neighbouring bins.
        view.setReassign (false);
        tick (view.getFftSize());
        EXPECT_GE (columnsNearPeak (row (0), 0.06f), 6);
        view.setReassign (true);
    }
}

// 43 equal tones from 1 to 19 kHz: near the top of the axis a column spans up to 22 bins, and
// each tone's main lobe is only a few bins wide, yet every tone shows at its level (less at most
// the window's scalloping loss, 0.83 dB).
TEST_F (Waterfall, PlainRowsShowEverySteadyToneAtItsLevel)
{
    constexpr int numTones = 43;
    constexpr double toneAmplitude = 0.02;
    // The tones are 18000 / 42, about 428.6 Hz, apart: k = 0 is 1 kHz and k = 42 is 19 kHz.
    const auto toneFrequency = [] (int k) { return 1000.0 + 18000.0 * k / (numTones - 1); };
    // 20·log10(0.02) is about -34 dBFS, placed linearly on the view's dB range to give the
    // expected normalised level.
    const auto level = (float) (20.0 * std::log10 (toneAmplitude) - WaterfallView::minDb) / (WaterfallView::maxDb - WaterfallView::minDb);

    for (const int order : { 12, 13 })
    {
        Rig rig;
        rig.view.setReassign (false);
        rig.view.setFftOrder (order);
        rig.stream.frame = [&] (long long n, double rate)
        {
            double x = 0.0;

            for (int k = 0; k < numTones; ++k)
                x += toneAmplitude * std::sin (twoPi * toneFrequency (k) * (double) n / rate + k);

            return std::make_pair ((float) x, (float) x);
        };
        rig.warmUp();

        const auto values = rig.row (0);

        for (int k = 0; k < numTones; ++k)
        {
            const auto column = values.begin() + rig.columnOf (toneFrequency (k));
            // The maximum over three columns allows a tone to land one column off. The 0.015
            // margin holds the scalloping loss, 0.83 dB, which is under 0.01 of a 100 dB scale.
            EXPECT_NEAR (*std::max_element (column - 1, column + 2), level, 0.015f)
                << "FFT " << (1 << order) << ", " << toneFrequency (k) << " Hz";
        }
    }
}

TEST_F (Waterfall, ChannelModesChooseWhatTheReassignedRowsHear)
{
    // The left channel carries 150 Hz and the right carries 1500 Hz, so each tone shows which
    // channel a mode lets through.
    stream.frame = [] (long long n, double rate)
    {
        return std::make_pair ((float) (0.5 * std::sin (twoPi * 150.0 * (double) n / rate)),
                               (float) (0.5 * std::sin (twoPi * 1500.0 * (double) n / rate)));
    };

    struct Case { int mode; bool leftShows, rightShows; };

    for (const auto c : { Case { 0, true, true }, Case { 1, true, false }, Case { 3, true, true } })
    {
        // A new channel mode clears the picture, so each case warms up again and then fills one
        // full window.
        view.setChannelMode (c.mode);
        warmUp();
        tick (view.getFftSize());

        const auto values = row (0);
        const auto near = [&] (double frequency)
        {
            const int centre = columnOf (frequency);
            // Takes the maximum over five columns centred on the tone, to allow for small shifts
            // in placement.
            return *std::max_element (values.begin() + centre - 2, values.begin() + centre + 3);
        };

        EXPECT_EQ (near (150.0) > 0.8f, c.leftShows) << "mode " << c.mode;
        EXPECT_EQ (near (1500.0) > 0.8f, c.rightShows) << "mode " << c.mode;
    }
}

TEST_F (Waterfall, TonalTransientRowsComeFromThePlainSpectrumWhateverTheSwitch)
{
    Rig plain;
    plain.view.setReassign (false);

    // A steady tone with a click every 2000 frames.
    const auto signal = [] (long long n, double rate)
    {
        const auto x = (float) (0.3 * std::sin (twoPi * 440.0 * (double) n / rate) + (n % 2000 == 0 ? 0.9 : 0.0));
        return std::make_pair (x, x);
    };

    // Both views get the same signal and mode 2. The fixture's view keeps reassignment on and the
    // other has it off, so matching rows show that mode 2 ignores the switch.
    for (auto* rig : { static_cast<Rig*> (this), &plain })
    {
        rig->stream.frame = signal;
        rig->view.setChannelMode (2);
        rig->warmUp();
    }

    for (int i = 0; i < 12; ++i)
    {
        tick (view.getHopSize());
        plain.tick (view.getHopSize());
        // ASSERT stops at the first differing tick, so only one mismatch is reported.
        ASSERT_EQ (row (0), plain.row (0)) << "tick " << i;
    }
}

TEST_F (Waterfall, BurstStartsInTheRowOfTheTickThatBroughtIt)
{
    for (const bool reassigned : { true, false })
    {
        SCOPED_TRACE (reassigned ? "reassigned" : "plain");
        view.setReassign (reassigned);
        stream.frame = silence();
        warmUp();
        // A full FFT of silence leaves only silence in the analysis window before the burst
        // starts.
        tick (view.getFftSize());      // nothing but silence in the window

        // Frames from stream.position onward belong to the burst, so it starts exactly at the next
        // tick.
        const auto burstStart = stream.position;
        stream.frame = [burstStart] (long long n, double rate)
        {
            return n >= burstStart ? sine (2000.0, 0.9) (n, rate) : std::make_pair (0.0f, 0.0f);
        };
        tick (view.getHopSize());

        // Only the tail of the window holds the burst yet, where the window is faint: it shows
        // dimly but clearly above the silence of the row before.
        const auto newest = row (0), before = row (1);
        EXPECT_GT (newest[(size_t) columnOf (2000.0)], 0.25f);
        // The row before is a written row of silence, so it holds 0 and not the -1 of an empty
        // row.
        EXPECT_EQ (*std::max_element (before.begin(), before.end()), 0.0f);
        // Leaves the view reassigned, as the fixture built it.
        view.setReassign (true);
    }
}

TEST_F (Waterfall, AnalysisWindowIsTheNewestFramesOfABlockLargerThanTwoFfts)
{
    // 12000 frames in one tick at 2048 points: the queue keeps its capacity, so every frame
    // arrives, and the row shows the last 2048 of them, not the first.
    view.setFftOrder (11);
    warmUp();

    const auto start = stream.position;
    stream.frame = [start] (long long n, double rate)
    {
        // The first 12000 - 2048 = 9952 frames are 3000 Hz, and only the last 2048 frames, one
        // full window, are 250 Hz.
        const double frequency = n - start < 12000 - 2048 ? 3000.0 : 250.0;
        const auto x = (float) (0.5 * std::sin (twoPi * frequency * (double) n / rate));
        return std::make_pair (x, x);
    };
    tick (12000);

    const auto values = row (0);
    const auto at250 = values.begin() + columnOf (250.0);
    EXPECT_GT (*std::max_element (at250 - 2, at250 + 3), 0.85f);
    // Exactly 0 at 3000 Hz shows that none of the earlier frames went into the window.
    EXPECT_EQ (values[(size_t) columnOf (3000.0)], 0.0f);
    EXPECT_LE (columnsNearPeak (values, 0.3f), 3);      // one tone, no splice
}

TEST_F (Waterfall, NonFiniteSamplesLeaveNoTrace)
{
    for (const bool reassigned : { true, false })
    {
        SCOPED_TRACE (reassigned ? "reassigned" : "plain");
        Rig clean, dirty;

        for (auto* rig : { &clean, &dirty })
        {
            rig->view.setReassign (reassigned);
            rig->stream.frame = sine (440.0);
            rig->warmUp();
        }

        // The spoilt frames land 100 and 107 frames into the first hop; the NaN is on the left
        // channel only, and the infinities on both channels.
        const auto spoiltFrom = dirty.stream.position + 100;
        dirty.stream.frame = [spoiltFrom] (long long n, double rate)
        {
            auto frame = sine (440.0) (n, rate);

            if (n == spoiltFrom)
                frame = { std::numeric_limits<float>::quiet_NaN(), 0.0f };
            else if (n == spoiltFrom + 7)
                frame = { std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity() };

            return frame;
        };

        // Enough hops to push the spoilt frames out of the window. At 4096 / 400 + 2 = 12 ticks,
        // 4800 frames have passed, so the window covers frames 704 to 4800 and not 100 or 107.
        const int ticksToPass = dirty.view.getFftSize() / dirty.view.getHopSize() + 2;

        for (int i = 0; i < ticksToPass; ++i)
        {
            clean.tick (clean.view.getHopSize());
            dirty.tick (dirty.view.getHopSize());
            ASSERT_TRUE (everyValueIsEmptyOrNormalised (dirty.view.getPicture())) << "tick " << i;

            // While the spoilt samples pass through the window the tone still shows.
            EXPECT_NEAR (dirty.row (0)[(size_t) dirty.columnOf (440.0)], clean.row (0)[(size_t) clean.columnOf (440.0)], 0.01f)
                << "tick " << i;
        }

        // Once the spoilt frames have left the window, the rows match exactly, so no state kept
        // them.
        EXPECT_EQ (dirty.row (0), clean.row (0));
    }
}

// A new rate starts afresh: no window of the first rows holds audio of the old rate, and the
// tone shows only at its own column.
TEST_F (Waterfall, FirstRowsAfterASampleRateChangeHoldOnlyTheNewRate)
{
    struct Case { double from, to; };

    for (const auto c : { Case { 48000.0, 96000.0 }, Case { 96000.0, 48000.0 }, Case { 44100.0, 8000.0 } })
    {
        SCOPED_TRACE (juce::String (c.from) + " to " + juce::String (c.to) + " Hz");
        Rig rig;
        // Plain rows are used, so the splatter check below is made on the unreassigned spectrum.
        rig.view.setReassign (false);
        rig.stream.frame = sine (1000.0, 0.1);
        rig.useSampleRate (c.from);
        rig.warmUp();
        rig.tick (rig.view.getFftSize());

        rig.useSampleRate (c.to);
        // A new rate resets the warm-up to one full FFT.
        EXPECT_EQ (rig.view.getWarmUpFrames(), rig.view.getFftSize());
        rig.warmUp();

        // The tick sits in the loop increment, so row 0 is checked right after the warm-up and
        // then after each of three more hops.
        for (int i = 0; i < 4; ++i, rig.tick (rig.view.getHopSize()))
        {
            const auto values = rig.row (0);
            const int tone = rig.columnOf (1000.0);
            const int loudest = rig.brightestColumn (0);
            EXPECT_LE (std::abs (loudest - tone), 1) << "row " << i;

            // The window's sidelobes lie more than 90 dB down: 40 dB is splatter.
            for (size_t x = 0; x < values.size(); ++x)
            {
                // Only columns more than 40 away from the tone are checked. There, 0.4 of the
                // scale is 40 dB on a 100 dB range.
                if (std::abs ((int) x - tone) > 40)
                {
                    ASSERT_LT (values[x], values[(size_t) loudest] - 0.4f) << "row " << i << ", column " << x;
                }
            }
        }
    }
}

//==============================================================================
TEST_F (Waterfall, SomeChangesClearThePictureAndOthersKeepIt)
{
    struct Case
    {
        const char* what;
        std::function<void (Rig&)> change;
        bool clears;
    };

    const Case cases[] {
        { "new FFT size", [] (Rig& r) { r.view.setFftOrder (13); }, true },
        { "same FFT size", [] (Rig& r) { r.view.setFftOrder (12); }, false },
        { "new sample rate", [] (Rig& r) { r.useSampleRate (96000.0); }, true },
        { "theme colours", [] (Rig& r) { r.view.applyThemeColours(); }, true },
        { "new channel mode", [] (Rig& r) { r.view.setChannelMode (1); }, true },
        { "same channel mode", [] (Rig& r) { r.view.setChannelMode (0); }, false },
        { "unknown channel mode, read as the same", [] (Rig& r) { r.view.setChannelMode (9); }, false },
        { "plain rows", [] (Rig& r) { r.view.setReassign (false); }, true },
        { "reassigned again", [] (Rig& r) { r.view.setReassign (true); }, false },
        { "colour scheme", [] (Rig& r) { r.view.setColourScheme (2); }, false },
        { "scroll speed", [] (Rig& r) { r.view.setScrollSpeed (60); }, false },
        { "brightness", [] (Rig& r) { r.view.setBrightness (0.5f); }, false },
        { "freeze", [] (Rig& r) { r.view.setFrozen (true); }, false },
        { "same size", [] (Rig& r) { r.view.setSize (r.view.getWidth(), r.view.getHeight()); }, false },
        { "new size", [] (Rig& r) { r.view.setSize (r.view.getWidth(), r.view.getHeight() + 1); }, true },
    };

    for (const auto& c : cases)
    {
        Rig rig;
        rig.warmUp();
        // Three hops after the warm-up leave more than one row, so a clear and a kept picture give
        // different counts.
        rig.tick (3 * rig.view.getHopSize());
        const int rows = rig.countRows();
        ASSERT_GT (rows, 1);

        c.change (rig);
        // Per the cases: FFT size, sample rate, theme, channel mode, turning reassignment off, and
        // a new size clear the picture. Setting a value the view already holds does not clear it,
        // and neither do scheme, speed, brightness or freeze.
        EXPECT_EQ (rig.countRows(), c.clears ? 0 : rows) << c.what;

        if (c.clears)
        {
            // A cleared picture starts writing again at storage row 0.
            EXPECT_EQ (rig.view.getPicture().getWriteRow(), 0) << c.what;
        }
    }
}

TEST_F (Waterfall, NewColourSchemeRecoloursEveryPixelFromItsStoredValue)
{
    stream.frame = logSweep (50.0, 15000.0, 0.5);
    warmUp();
    for (int i = 0; i < 40; ++i)
        tick (view.getHopSize());
    ASSERT_GT (countRows(), 20);
    // Checks that some rows are still empty, so the background path below is really tested.
    ASSERT_LT (countRows(), plotHeight);     // empty rows remain, to stay background

    // The order ends on scheme 0, returning the view to its default.
    for (const int scheme : { 1, 2, 3, 0 })
    {
        view.setColourScheme (scheme);
        const auto table = WaterfallColourMaps::buildTable (scheme);
        const auto& picture = view.getPicture();
        int wrong = 0;

        for (int age = 0; age < picture.getHeight(); ++age)
        {
            // Age 0 is stored at the write row and older rows below it, wrapping around. With
            // write row 5 and height 100, age 97 lies at storage row 2.
            const int y = (picture.getWriteRow() + age) % picture.getHeight();

            for (int x = 0; x < picture.getWidth(); ++x)
            {
                const auto value = picture.getValue (x, age);
                // Empty cells, held as -1, must be background; written cells take the new table's
                // colour for their stored value, so recolouring needs no new audio.
                const auto expected = value < 0.0f ? view.getBackgroundColour()
                                                   : table[(size_t) WaterfallColourMaps::indexFor (value)];
                wrong += picture.getImage().getPixelAt (x, y) == expected ? 0 : 1;
            }
        }

        EXPECT_EQ (wrong, 0) << "scheme " << scheme;
    }
}

TEST_F (Waterfall, BrightnessScalesOnlyNewRows)
{
    stream.frame = sine (1000.0, 0.001);     // -60 dBFS: 0.4 of the scale
    warmUp();
    tick (view.getFftSize());

    const int column = brightestColumn (0);
    const auto before = row (0)[(size_t) column];
    // The newest row is stored at the write row, so this is the colour of the tone column in row
    // 0.
    const auto colourBefore = view.getPicture().getImage().getPixelAt (column, view.getPicture().getWriteRow());
    ASSERT_NEAR (before, 0.4f, 0.02f);

    view.setBrightness (2.0f);
    tick (view.getHopSize());

    // Brightness multiplies the normalised value: about 0.4 becomes 0.8.
    EXPECT_NEAR (row (0)[(size_t) column], 2.0f * before, 1.0e-4f);
    EXPECT_EQ (row (1)[(size_t) column], before);
    // The older row now sits one storage row below the write row, and both its value and its pixel
    // are unchanged, so brightness is not applied again to rows already drawn.
    EXPECT_EQ (view.getPicture().getImage().getPixelAt (column, (view.getPicture().getWriteRow() + 1) % plotHeight),
               colourBefore);
}

//==============================================================================
TEST_F (Waterfall, NewestRowIsPaintedAtTheTopAndOlderRowsBelow)
{
    stream.frame = sine (1130.0);
    warmUp();
    tick (view.getFftSize());
    const int older = brightestColumn (0);

    stream.frame = sine (230.0);
    // One tick is capped at four rows, so ages 0 to 3 hold the new tone and age 4 still holds the
    // old one.
    tick (view.getFftSize());      // four rows of the new tone
    const int newer = brightestColumn (0);
    ASSERT_NE (older, newer);

    const auto plot = view.getPlotArea();

    // Scale 1.0 comes last again, checking that a render at 1.0 after other scales still places
    // rows correctly.
    for (const float scale : { 1.0f, 2.0f, 1.5f, 1.0f })
    {
        SCOPED_TRACE ("scale " + juce::String (scale));
        const auto image = KitTest::render (view, scale);

        // The centre of the device pixel that shows this column and age of the picture.
        const auto shows = [&] (int column, int age)
        {
            const auto expected = view.getColourTable()[(size_t) WaterfallColourMaps::indexFor (row (age)[(size_t) column])];
            // Samples the centre of the device pixel: (plot x + column + 0.5) · scale, then
            // truncated. With plot x 40, column 10 and scale 1.5 this gives 75.75, so pixel 75.
            return KitTest::pixelIs (image, (int) (((float) (plot.getX() + column) + 0.5f) * scale),
                                     (int) (((float) (plot.getY() + age) + 0.5f) * scale), expected);
        };

        for (int age = 0; age < 4; ++age)
        {
            EXPECT_GT (row (age)[(size_t) newer], 0.8f);
            EXPECT_TRUE (shows (newer, age)) << "age " << age;
        }

        EXPECT_GT (row (4)[(size_t) older], 0.8f);
        EXPECT_LT (row (4)[(size_t) newer], 0.2f);
        EXPECT_TRUE (shows (older, 4));
        EXPECT_TRUE (shows (newer, 4));
    }
}

TEST_F (Waterfall, GridAndLabelsFollowTheAxisInEveryTheme)
{
    const auto plot = view.getPlotArea();
    const auto& axis = view.getAxis();
    const auto lineX = [&] (float frequency)
    {
        return (int) std::lround ((float) plot.getX() + axis.positionForFrequency (frequency, (float) plot.getWidth()));
    };

    for (const int theme : KitTest::themes)
    {
        useTheme (theme);
        view.applyThemeColours();
        const auto ground = view.getBackgroundColour();
        const auto grid = view.getGridColour();
        // An unlabelled line is the grid colour at alpha 92 over the background. A labelled line
        // is the full grid colour over that faint line.
        const auto faint = ground.overlaidWith (grid.withAlpha ((juce::uint8) 92));
        const auto labelled = faint.overlaidWith (grid);

        for (const float scale : { 1.0f, 2.0f })
        {
            SCOPED_TRACE ("theme " + juce::String (theme) + ", scale " + juce::String (scale));
            const auto image = KitTest::render (view, scale);
            const auto at = [scale] (int x) { return (int) (((float) x + 0.5f) * scale); };
            const int midY = at (plot.getCentreY());

            EXPECT_TRUE (KitTest::pixelIs (image, at (lineX (300.0f)), midY, faint));
            EXPECT_TRUE (KitTest::pixelIs (image, at (lineX (1000.0f)), midY, labelled));
            // Two pixels to the right of the 1 kHz line are bare background, so lines are narrow.
            EXPECT_TRUE (KitTest::pixelIs (image, at (lineX (1000.0f) + 2), midY, ground));
            EXPECT_TRUE (KitTest::pixelIs (image, at (plot.getX() - 20), midY, ground));

            const auto x1k = (float) plot.getX() + axis.positionForFrequency (1000.0f, (float) plot.getWidth());
            // A 36 by 14 box centred on 1 kHz, just below the plot, scaled to device pixels, where
            // the 1 kHz label must be.
            const auto labelBox = juce::Rectangle<int> ((int) x1k - 18, plot.getBottom() + 2, 36, 14).toFloat() * scale;
            const auto ink = KitTest::inkIn (image, labelBox.getSmallestIntegerContainer(), ground);
            // Text is antialiased, so the ink only has to come within 40 of the label colour.
            EXPECT_LT (KitTest::channelDistance (ink, view.getLabelColour()), 40) << ink.toDisplayString (true);
        }
    }
}

TEST_F (Waterfall, TwentyHertzLineAndLabelOnlyWhenTheAxisReachesThem)
{
    const auto plot = view.getPlotArea();
    // The box is centred on the plot's left edge, where a 20 Hz label would stand.
    const auto labelBox = juce::Rectangle<int> (plot.getX() - 18, plot.getBottom() + 2, 36, 14);

    struct Case { int order; bool shows; };

    for (const auto c : { Case { 12, true }, Case { 11, false }, Case { 13, true } })
    {
        view.setFftOrder (c.order);
        const auto image = KitTest::render (view);
        const auto ground = view.getBackgroundColour();

        EXPECT_EQ (KitTest::hasInk (image, labelBox, ground), c.shows) << "order " << c.order;
        // The plot's left edge at mid-height differs from the background only when a 20 Hz line is
        // drawn there.
        EXPECT_EQ (image.getPixelAt (plot.getX(), plot.getCentreY()) != ground, c.shows) << "order " << c.order;
    }
}

TEST_F (Waterfall, ViewTooSmallForAPlotPaintsOnlyItsBackground)
{
    struct Case { int width, height; bool hasPicture; };

    // The cases place the smallest size with a plot at 63 by 51; one pixel less in either
    // dimension gives none.
    for (const auto c : { Case { 62, 120, false }, Case { 200, 50, false }, Case { 63, 51, true } })
    {
        Rig rig;
        rig.view.setSize (c.width, c.height);

        for (int i = 0; i < 15; ++i)
            rig.tick (rig.view.getHopSize());

        EXPECT_EQ (! rig.view.getPicture().isEmpty(), c.hasPicture) << c.width << " x " << c.height;

        if (! c.hasPicture)
        {
            // Rendered over magenta, so any pixel the view leaves unpainted shows as ink and fails
            // the check.
            const auto image = KitTest::render (rig.view, 1.0f, juce::Colours::magenta);
            const auto ground = rig.view.getBackgroundColour();
            EXPECT_FALSE (KitTest::hasInk (image, image.getBounds(), ground)) << c.width << " x " << c.height;
        }
    }
}

// Silence that has filled the picture leaves it as it is: the ring stops and nothing repaints,
// until a row with anything else in it comes.
TEST (WaterfallPictureRows, ARowLikeEveryRowOfAFullPictureChangesNothing)
{
    WaterfallPicture picture;
    // Four columns by three rows, so three rows fill the ring.
    picture.setSize (4, 3, juce::Colours::black);
    const auto table = WaterfallColourMaps::buildTable (0);
    const std::vector<float> silence (4, -120.0f), tone { -120.0f, -20.0f, -120.0f, -120.0f };

    // Each silent row writes while empty rows remain, so each returns true.
    for (int row = 0; row < 3; ++row)
        EXPECT_TRUE (picture.addRow (silence, -120.0f, 0.0f, 1.0f, table)) << "row " << row;

    const auto writeRow = picture.getWriteRow();
    // A fourth silent row matches every stored row, so addRow returns false and leaves the write
    // row where it was.
    EXPECT_FALSE (picture.addRow (silence, -120.0f, 0.0f, 1.0f, table));
    EXPECT_EQ (picture.getWriteRow(), writeRow);

    EXPECT_TRUE (picture.addRow (tone, -120.0f, 0.0f, 1.0f, table));
    // -20 lies 100 dB up a 120 dB range, above 0.5 when placed linearly.
    EXPECT_GT (picture.getValue (1, 0), 0.5f);

    for (int row = 0; row < 3; ++row)
        EXPECT_TRUE (picture.addRow (silence, -120.0f, 0.0f, 1.0f, table)) << "the tone scrolls out, row " << row;

    // After three silent rows the tone has scrolled out, so the picture is all silence again and a
    // further silent row changes nothing.
    EXPECT_FALSE (picture.addRow (silence, -120.0f, 0.0f, 1.0f, table));
}
