#include "ui/views/StereoMeteringPanel.h"

#include "ui/kit/KitTestSupport.h"
#include "MeteringTestSupport.h"

#include <iostream>

using namespace KitTest;
using namespace MeteringTest;

namespace
{
    constexpr double rate = 48000.0;
    constexpr int second = 48000;

    struct StereoMeteringPanelTest : KitFixture
    {
        StereoMeteringPanelTest()
        {
            panel.stopTimer();
            panel.setSize (180, 500);
            panel.setSampleRate (rate);
            panel.timerCallback();
        }

        static juce::Colour colour (juce::uint32 argb) { return juce::Colour (argb); }

        StereoMeteringPanel panel;
    };

    juce::AudioBuffer<float> sine (int numFrames, double frequency, float leftGain, float rightGain)
    {
        const auto value = [frequency] (int i) { return 0.5f * static_cast<float> (std::sin (juce::MathConstants<double>::twoPi * frequency * i / rate)); };
        return stereo (numFrames, [&] (int i) { return leftGain * value (i); }, [&] (int i) { return rightGain * value (i); });
    }

    /** Bands and the width each should read, with its tolerance. */
    using ExpectedBandWidths = std::vector<std::pair<int, std::pair<float, float>>>;

    /** Feeds a signal to a fresh panel at 48 kHz and checks the widths of some bands. */
    void expectBandWidths (const char* name, const juce::AudioBuffer<float>& signal, const ExpectedBandWidths& bands)
    {
        StereoMeteringPanel fresh;
        fresh.stopTimer();
        fresh.setSampleRate (rate);
        feed (fresh, signal);

        for (const auto& [band, expectation] : bands)
            EXPECT_NEAR (fresh.getBandWidth (band), expectation.first, expectation.second)
                << name << ", band " << StereoMeteringPanel::bandLabels[static_cast<size_t> (band)];
    }

    /** Noise whose two channels are the same noise times the gains, plus independent noise. */
    juce::AudioBuffer<float> noisePair (int numFrames, float leftGain, float rightGain, float independent)
    {
        const auto shared = TestSignals::noise (1, numFrames, 0.5f, 3);
        const auto apart = TestSignals::noise (2, numFrames, 0.5f, 4);
        return stereo (numFrames, [&] (int i) { return leftGain * shared.getSample (0, i) + independent * apart.getSample (0, i); },
                                  [&] (int i) { return rightGain * shared.getSample (0, i) + independent * apart.getSample (1, i); });
    }
}

TEST_F (StereoMeteringPanelTest, CorrelationOfTypicalPairs)
{
    struct Case { const char* name; juce::AudioBuffer<float> signal; float expected, tolerance; };
    const Case cases[] {
        { "identical", noisePair (second, 1.0f, 1.0f, 0.0f), 1.0f, 0.01f },
        { "inverted", noisePair (second, 1.0f, -1.0f, 0.0f), -1.0f, 0.01f },
        { "independent", noisePair (second, 0.0f, 0.0f, 1.0f), 0.0f, 0.1f },
        { "one side silent", noisePair (second, 1.0f, 0.0f, 0.0f), 0.0f, 0.001f },
        { "silence", stereo (second, [] (int) { return 0.0f; }, [] (int) { return 0.0f; }), 0.0f, 0.001f },
    };

    for (const auto& c : cases)
    {
        StereoMeteringPanel fresh;
        fresh.stopTimer();
        feed (fresh, c.signal);
        EXPECT_NEAR (fresh.getCorrelation(), c.expected, c.tolerance) << c.name;
    }
}

TEST_F (StereoMeteringPanelTest, WidthPerOctaveBand)
{
    // A noise band whose partials sit on the transform's bins 17..27 (800 to 1270 Hz at 48 kHz),
    // well inside the 1 kHz octave.
    const auto octaveNoise = []
    {
        juce::Random random (5);
        std::vector<std::pair<double, double>> partials;
        for (int bin = 17; bin <= 27; ++bin)
            partials.emplace_back (bin * rate / 1024.0, random.nextDouble() * juce::MathConstants<double>::twoPi);

        return [partials] (int i)
        {
            double sum = 0.0;
            for (const auto& [frequency, phase] : partials)
                sum += std::sin (juce::MathConstants<double>::twoPi * frequency * i / rate + phase);
            return static_cast<float> (0.08 * sum);
        };
    };

    const auto broadband = TestSignals::noise (1, second, 0.05f, 6);
    const auto side = octaveNoise();

    struct Case { const char* name; juce::AudioBuffer<float> signal; ExpectedBandWidths bands; };
    const Case cases[] {
        { "mono noise", noisePair (second, 1.0f, 1.0f, 0.0f),
          { { 0, { 0.0f, 0.01f } }, { 3, { 0.0f, 0.01f } }, { 5, { 0.0f, 0.01f } }, { 9, { 0.0f, 0.01f } } } },
        { "wide in one octave", stereo (second, [&] (int i) { return broadband.getSample (0, i) + side (i); },
                                                [&] (int i) { return broadband.getSample (0, i) - side (i); }),
          { { 5, { 1.0f, 0.1f } }, { 2, { 0.0f, 0.05f } }, { 3, { 0.0f, 0.05f } }, { 7, { 0.0f, 0.05f } }, { 9, { 0.0f, 0.05f } } } },
        { "side-only tone", sine (second, 250.0, 1.0f, -1.0f), { { 3, { 1.0f, 0.01f } } } },
        { "independent noise", noisePair (second, 0.0f, 0.0f, 1.0f),
          { { 6, { 0.5f, 0.12f } }, { 8, { 0.5f, 0.12f } }, { 9, { 0.5f, 0.12f } } } },
    };

    for (const auto& c : cases)
        expectBandWidths (c.name, c.signal, c.bands);
}

// The window's leakage from a tone carries the tone's width into every band; only the bands
// that hold the tone show it. (At 47 Hz bins the bands up to 250 Hz all reach into the main lobe
// of a 100 Hz tone, so only the bands above them are far from it.)
TEST_F (StereoMeteringPanelTest, WidthShowsOnlyInBandsThatHoldSignal)
{
    struct Case { double frequency; int ownBand, quietBelow, quietFrom; };

    for (const auto c : { Case { 1000.0, 5, 4, 7 }, Case { 100.0, 2, 0, 4 } })
    {
        SCOPED_TRACE (juce::String (c.frequency) + " Hz");
        StereoMeteringPanel fresh;
        fresh.stopTimer();
        fresh.setSampleRate (rate);

        // The right channel a quarter period later: mid and side of equal energy.
        const auto phase = [&] (int i) { return juce::MathConstants<double>::twoPi * c.frequency * i / rate; };
        feed (fresh, stereo (second, [&] (int i) { return 0.5f * static_cast<float> (std::sin (phase (i))); },
                                     [&] (int i) { return -0.5f * static_cast<float> (std::cos (phase (i))); }));

        EXPECT_NEAR (fresh.getBandWidth (c.ownBand), 0.5f, 0.05f);

        for (int band = 0; band < StereoMeteringPanel::numBands; ++band)
        {
            if (band < c.quietBelow || band >= c.quietFrom)
            {
                EXPECT_EQ (fresh.getBandWidth (band), 0.0f) << StereoMeteringPanel::bandLabels[static_cast<size_t> (band)];
            }
        }
    }
}

// The 31 and 63 Hz bands are one and two bins wide at 48 kHz, inside the window's main lobe
// from the bins above them: wide content above them leaks in but is not theirs, while a tone of
// their own shows its width.
TEST_F (StereoMeteringPanelTest, NarrowLowBandsShowOnlyTheirOwnContent)
{
    // Wide noise (independent channels) high-passed at 120 Hz, or phase-inverted noise band-passed
    // to 200-2000 Hz, each filter run twice (fourth order).
    const auto filtered = [] (const std::vector<juce::IIRCoefficients>& sections, bool inverted)
    {
        auto signal = TestSignals::noise (2, 2 * second, 0.5f, 8);

        for (int channel = 0; channel < 2; ++channel)
            for (const auto& coefficients : sections)
                for (int pass = 0; pass < 2; ++pass)
                {
                    juce::IIRFilter filter;
                    filter.setCoefficients (coefficients);
                    filter.processSamples (signal.getWritePointer (channel), signal.getNumSamples());
                }

        if (inverted)
            for (int i = 0; i < signal.getNumSamples(); ++i)
                signal.setSample (1, i, -signal.getSample (0, i));

        return signal;
    };

    // A tone in a band, its right channel a quarter period later: mid and side of equal energy.
    const auto shiftedTone = [] (double frequency)
    {
        const auto phase = [frequency] (int i) { return juce::MathConstants<double>::twoPi * frequency * i / rate; };
        return stereo (second, [&] (int i) { return 0.5f * static_cast<float> (std::sin (phase (i))); },
                               [&] (int i) { return -0.5f * static_cast<float> (std::cos (phase (i))); });
    };

    struct Case { const char* name; juce::AudioBuffer<float> signal; ExpectedBandWidths bands; };
    const Case cases[] {
        { "wide mix high-passed at 120 Hz", filtered ({ juce::IIRCoefficients::makeHighPass (rate, 120.0) }, false),
          { { 0, { 0.0f, 0.05f } }, { 1, { 0.0f, 0.05f } } } },
        { "inverted 200-2000 Hz", filtered ({ juce::IIRCoefficients::makeHighPass (rate, 200.0),
                                              juce::IIRCoefficients::makeLowPass (rate, 2000.0) }, true),
          { { 0, { 0.0f, 0.05f } }, { 1, { 0.0f, 0.05f } } } },
        { "31.5 Hz tone", shiftedTone (31.5), { { 0, { 0.5f, 0.05f } } } },
        { "63 Hz tone", shiftedTone (63.0), { { 1, { 0.5f, 0.05f } } } },
    };

    for (const auto& c : cases)
        expectBandWidths (c.name, c.signal, c.bands);
}

TEST_F (StereoMeteringPanelTest, GoniometerDrawsMidUpAndEachSideTowardItsLabel)
{
    // Where a frame at 0.4 of full scale must land, worked out from the square's own
    // proportions (mid up, a louder left toward "L" on the left), and its mirror image, which
    // must stay empty.
    struct Case { const char* name; float left, right; float sideSign, midSign; };
    const Case cases[] {
        { "mono", 1.0f, 1.0f, 0.0f, 1.0f },
        { "side only", 1.0f, -1.0f, -1.0f, 0.0f },
        { "left only", 1.0f, 0.0f, -0.5f, 0.5f },
        { "right only", 0.0f, 1.0f, 0.5f, 0.5f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        StereoMeteringPanel fresh;
        fresh.stopTimer();
        fresh.setSize (180, 500);
        feed (fresh, sine (2048, 93.75, c.left, c.right));

        const auto& image = fresh.getGoniometerImage();
        const auto ground = colour (ThemePalette::background);
        const float cx = image.getWidth() * 0.5f, cy = image.getHeight() * 0.5f, reach = 0.4f * 0.88f * cx;
        const auto near = [] (float x, float y) { return juce::Rectangle<int> (juce::roundToInt (x) - 2, juce::roundToInt (y) - 2, 5, 5); };

        EXPECT_TRUE (hasInk (image, near (cx + c.sideSign * reach, cy - c.midSign * reach), ground));
        EXPECT_TRUE (hasInk (image, near (cx - c.sideSign * reach, cy + c.midSign * reach), ground)); // the negative half-wave

        const auto mirror = c.sideSign == 0.0f ? near (cx + reach, cy)     // mono: nothing on the side axis
                          : c.midSign == 0.0f  ? near (cx, cy - reach)     // side only: nothing on the mid axis
                                               : near (cx - c.sideSign * reach, cy - c.midSign * reach); // no lean to the other label
        EXPECT_FALSE (hasInk (image, mirror, ground));

        // The panel's own mapping agrees.
        const auto p = StereoMeteringPanel::goniometerPoint (0.4f * c.left, 0.4f * c.right, image.getWidth(), image.getHeight());
        EXPECT_NEAR (p.x, cx + c.sideSign * reach, 0.01f);
        EXPECT_NEAR (p.y, cy - c.midSign * reach, 0.01f);
    }
}

TEST_F (StereoMeteringPanelTest, GoniometerFadesTowardTheBackgroundEveryUpdate)
{
    feed (panel, sine (1024, 93.75, 1.0f, 1.0f));
    const auto& image = panel.getGoniometerImage();
    const auto ground = colour (ThemePalette::background);
    const auto dot = StereoMeteringPanel::goniometerPoint (0.5f, 0.5f, image.getWidth(), image.getHeight()).roundToInt();
    ASSERT_GT (channelDistance (image.getPixelAt (dot.x, dot.y), ground), 40);

    // Side-only frames leave the vertical axis alone: the dot only fades, by 38/255 a tick.
    for (int tick = 0; tick < 3; ++tick)
    {
        const auto before = image.getPixelAt (dot.x, dot.y);
        feed (panel, sine (1024, 93.75, 1.0f, -1.0f));
        const auto after = image.getPixelAt (dot.x, dot.y);
        EXPECT_LE (channelDistance (after, before.interpolatedWith (ground, 38.0f / 255.0f)), 2) << tick;
    }

    for (int tick = 0; tick < 60; ++tick)
        feed (panel, sine (1024, 93.75, 1.0f, -1.0f));
    EXPECT_LE (channelDistance (image.getPixelAt (dot.x, dot.y), ground), 8);
}

TEST_F (StereoMeteringPanelTest, ThemeChangeClearsThePictureAtTheNextUpdate)
{
    useTheme (ThemePalette::dark);
    feed (panel, sine (1024, 93.75, 1.0f, 1.0f));
    const auto& image = panel.getGoniometerImage();
    const auto dot = StereoMeteringPanel::goniometerPoint (0.5f, 0.5f, image.getWidth(), image.getHeight()).roundToInt();

    useTheme (ThemePalette::light);
    feed (panel, sine (1024, 93.75, 1.0f, -1.0f));
    EXPECT_TRUE (pixelIs (image, dot.x, dot.y, colour (ThemePalette::background), 0));
    EXPECT_TRUE (pixelIs (image, 0, 0, colour (ThemePalette::background), 0));
}

TEST_F (StereoMeteringPanelTest, SamplesThatAreNotFiniteLeaveNoTrace)
{
    feed (panel, noisePair (second / 2, 1.0f, 0.3f, 0.2f));
    const auto correlation = panel.getCorrelation();
    std::array<float, StereoMeteringPanel::numBands> widths {};
    for (int band = 0; band < StereoMeteringPanel::numBands; ++band)
        widths[static_cast<size_t> (band)] = panel.getBandWidth (band);

    const auto inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    auto spoiled = noisePair (1024, 1.0f, 0.3f, 0.2f);
    const std::pair<float, float> frames[] { { nan, 0.0f }, { inf, -inf }, { 1.0e30f, 0.0f }, { 0.0f, -1.0e30f }, { -inf, nan } };
    for (size_t i = 0; i < std::size (frames); ++i)
    {
        spoiled.setSample (0, static_cast<int> (i * 4), frames[i].first);
        spoiled.setSample (1, static_cast<int> (i * 4), frames[i].second);
    }

    feed (panel, spoiled);
    EXPECT_EQ (panel.getCorrelation(), correlation);
    for (int band = 0; band < StereoMeteringPanel::numBands; ++band)
        EXPECT_EQ (panel.getBandWidth (band), widths[static_cast<size_t> (band)]) << band;

    // The rest of the block still draws: the picture is not blank.
    EXPECT_TRUE (hasInk (panel.getGoniometerImage(), panel.getGoniometerImage().getBounds(), colour (ThemePalette::background)));
    render (panel);
}

TEST_F (StereoMeteringPanelTest, SectionsStackAndTheSquareSitsUnderItsTitle)
{
    struct Case { int width, height, goniometerSection; };
    const Case cases[] { { 180, 500, 180 }, { 320, 500, 320 }, { 320, 400, 242 }, { 180, 217, 60 }, { 180, 100, 60 }, { 160, 30, 60 }, { 5, 5, 60 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height));
        panel.setSize (c.width, c.height);
        const auto& layout = panel.getLayout();

        EXPECT_EQ (layout.correlationSection.getY(), c.goniometerSection);
        EXPECT_EQ (layout.goniometerSection.getHeight(), juce::jmin (c.height, c.goniometerSection));
        EXPECT_EQ (layout.widthSection.getY(), c.goniometerSection + 62);
        EXPECT_LE (layout.correlationSection.getBottom(), juce::jmax (c.height, layout.correlationSection.getY()));
        EXPECT_GE (layout.goniometer.getWidth(), 1);
        EXPECT_EQ (layout.goniometer.getWidth(), layout.goniometer.getHeight());
        EXPECT_LE (layout.goniometer.getWidth(), c.width);
        EXPECT_EQ (panel.getGoniometerImage().getWidth(), layout.goniometer.getWidth());

        if (layout.goniometerSection.getHeight() >= layout.goniometer.getWidth() + 20)
        {
            EXPECT_GE (layout.goniometer.getY(), 20);
            EXPECT_LE (layout.goniometer.getBottom(), layout.goniometerSection.getBottom());
        }

        render (panel);
    }
}

TEST_F (StereoMeteringPanelTest, TitlesAndScaleLabelsAreMutedInEveryTheme)
{
    for (const auto theme : themes)
    {
        useTheme (theme);
        const auto image = render (panel);
        const auto& layout = panel.getLayout();
        const auto bars = panel.getWidthBars();
        const auto ground = colour (ThemePalette::background), muted = colour (ThemePalette::textMuted);

        const juce::Rectangle<int> texts[] {
            layout.goniometerSection.withHeight (18),
            layout.correlationSection.withHeight (18),
            layout.widthSection.withTrimmedTop (2).withHeight (18),
            layout.correlationSection.withTop (layout.correlationSection.getBottom() - 19).withWidth (16), // "-1"
            bars.withTop (bars.getBottom()).withHeight (19),                                              // band labels
        };

        for (const auto& area : texts)
            EXPECT_LE (channelDistance (inkIn (image, area, ground), muted), 16) << "theme " << theme << ", " << area.toString();
    }
}

TEST_F (StereoMeteringPanelTest, CorrelationBarDrawsTowardItsSign)
{
    const auto bar = panel.getCorrelationBar();
    const int row = juce::roundToInt (bar.getY()) + 1;
    const auto ground = colour (ThemePalette::background);
    const auto centre = bar.getX() + bar.getWidth() * 0.5f;

    const auto green = colour (ThemePalette::accentGreen), red = juce::Colour (0xffcc4444);
    struct Case { float left, right; juce::Colour colour, otherColour; };
    const Case cases[] { { 1.0f, 1.0f, green, red }, { 1.0f, -1.0f, red, green } };

    for (const auto& c : cases)
    {
        StereoMeteringPanel fresh;
        fresh.stopTimer();
        fresh.setSize (180, 500);
        feed (fresh, noisePair (second, c.left, c.right, 0.0f));
        const auto image = render (fresh);
        const auto position = bar.getX() + (fresh.getCorrelation() + 1.0f) * 0.5f * bar.getWidth();
        const auto line = juce::Rectangle<int> (juce::roundToInt (position) - 1, row, 3, 1);

        // The value line (it may straddle two pixels) is in the colour of the sign.
        const auto ink = inkIn (image, line, ground);
        EXPECT_TRUE (hasInk (image, line, ground));
        EXPECT_LT (channelDistance (ink, c.colour), channelDistance (ink, c.otherColour));

        // The span between the centre and the value is tinted, the other half is not.
        const auto inside = juce::roundToInt ((centre + position) * 0.5f), outside = juce::roundToInt (2.0f * centre - (centre + position) * 0.5f);
        EXPECT_TRUE (hasInk (image, { inside, row, 1, 1 }, ground));
        EXPECT_FALSE (hasInk (image, { outside, row, 1, 1 }, ground));
    }

    // Near zero only the centre line is drawn.
    const auto image = render (panel);
    EXPECT_TRUE (pixelIs (image, juce::roundToInt (centre), row, colour (ThemePalette::textMuted)));
    EXPECT_FALSE (hasInk (image, { juce::roundToInt (bar.getX()) + 2, row, juce::roundToInt (centre) - juce::roundToInt (bar.getX()) - 4, 1 }, ground));
}

TEST_F (StereoMeteringPanelTest, GoniometerImageFollowsTheRenderScaleAndKeepsItsPicture)
{
    feed (panel, sine (1024, 93.75, 1.0f, 1.0f));
    const int d = panel.getLayout().goniometer.getWidth();
    const auto ground = colour (ThemePalette::background);
    ASSERT_EQ (panel.getGoniometerImage().getWidth(), d);

    const auto inkAt = [&] (float left, float right)
    {
        const auto& image = panel.getGoniometerImage();
        const auto p = StereoMeteringPanel::goniometerPoint (left, right, image.getWidth(), image.getHeight()).roundToInt();
        return hasInk (image, { p.x - 2, p.y - 2, 5, 5 }, ground);
    };

    // A display of scale 2: painting makes the image at twice the pixels, stretching the picture.
    panel.setTransform (juce::AffineTransform::scale (2.0f));
    const auto image = render (panel, 2.0f);
    EXPECT_EQ (panel.getGoniometerImage().getWidth(), 2 * d);
    EXPECT_TRUE (inkAt (0.4f, 0.4f));

    // The image is drawn one to one into the square on that display.
    const auto square = panel.getLayout().goniometer;
    const auto p = StereoMeteringPanel::goniometerPoint (0.4f, 0.4f, 2 * d, 2 * d).roundToInt() + square.getPosition() * 2;
    EXPECT_TRUE (hasInk (image, { p.x - 2, p.y - 2, 5, 5 }, ground));

    // A resize keeps the picture too.
    panel.setSize (240, 600);
    EXPECT_EQ (panel.getGoniometerImage().getWidth(), 2 * panel.getLayout().goniometer.getWidth());
    EXPECT_TRUE (inkAt (0.4f, 0.4f));
    EXPECT_FALSE (inkAt (0.4f, -0.4f));
}

// Each band reads the width of its own octave at any rate: decorrelated content low in the
// spectrum shows its width under louder mono content above it, and bands without content of
// their own read none, whatever wide content lies beside them. The decorrelated content is
// partials whose right channel runs a quarter period behind the left (mid and side of equal
// energy: width 0.5), the mono content partials the same in both channels, 20 dB louder. Above
// 48 kHz every bar still shows its own octave.
TEST_F (StereoMeteringPanelTest, EveryBandReadsItsOwnOctaveAtEveryRate)
{
    struct Content { double lowHz, highHz, stepHz; bool decorrelated; float level; };
    struct Case { const char* name; std::vector<Content> content; ExpectedBandWidths bands; };

    const auto render = [] (double sampleRate, const std::vector<Content>& content)
    {
        const int numFrames = static_cast<int> (2.0 * sampleRate);
        juce::AudioBuffer<float> buffer (2, numFrames);
        buffer.clear();
        juce::Random random (17);

        for (const auto& part : content)
        {
            const auto numPartials = static_cast<int> ((part.highHz - part.lowHz) / part.stepHz) + 1;
            const auto amplitude = part.level / std::sqrt (static_cast<float> (numPartials));

            for (int p = 0; p < numPartials; ++p)
            {
                // A phasor turned a step each frame: left is its imaginary part, right the
                // imaginary part a quarter turn back (or the same for mono content).
                const auto turn = std::polar (1.0, juce::MathConstants<double>::twoPi * (part.lowHz + p * part.stepHz) / sampleRate);
                auto phasor = std::polar (static_cast<double> (amplitude), random.nextDouble() * juce::MathConstants<double>::twoPi);
                auto* left = buffer.getWritePointer (0);
                auto* right = buffer.getWritePointer (1);

                for (int i = 0; i < numFrames; ++i, phasor *= turn)
                {
                    left[i] += static_cast<float> (phasor.imag());
                    right[i] += static_cast<float> (part.decorrelated ? -phasor.real() : phasor.imag());
                }
            }
        }

        return buffer;
    };

    const auto wide = [] (double lowHz, double highHz, double stepHz) { return Content { lowHz, highHz, stepHz, true, 0.05f }; };
    const auto tone = [] (double hz) { return Content { hz, hz, 1.0, true, 0.05f }; };
    const auto mono = [] (double lowHz, double highHz, double stepHz) { return Content { lowHz, highHz, stepHz, false, 0.5f }; };
    const auto reads = [] (float expected, std::initializer_list<int> bands)
    {
        ExpectedBandWidths expectations;
        for (const int band : bands)
            expectations.push_back ({ band, { expected, expected > 0.0f ? 0.05f : 0.01f } });
        return expectations;
    };
    const auto join = [] (ExpectedBandWidths a, const ExpectedBandWidths& b) { a.insert (a.end(), b.begin(), b.end()); return a; };

    const Case cases[] {
        { "25-42 Hz under 150-2000 Hz", { wide (25.0, 42.0, 0.7), mono (150.0, 2000.0, 13.0) }, reads (0.5f, { 0 }) },
        { "50-85 Hz under 250-4000 Hz", { wide (50.0, 85.0, 1.3), mono (250.0, 4000.0, 23.0) }, reads (0.5f, { 1 }) },
        { "100-170 Hz under 300-4000 Hz", { wide (100.0, 170.0, 2.9), mono (300.0, 4000.0, 23.0) }, reads (0.5f, { 2 }) },
        { "25-42 Hz alone", { wide (25.0, 42.0, 0.7) }, join (reads (0.5f, { 0 }), reads (0.0f, { 2, 3, 4, 5, 6, 7, 8, 9 })) },
        { "200-4500 Hz", { wide (200.0, 4500.0, 23.0) }, join (reads (0.5f, { 3, 4, 5, 6 }), reads (0.0f, { 0, 1, 8, 9 })) },
        { "tones at 31.5, 125, 500, 2000 and 8000 Hz", { tone (31.5), tone (125.0), tone (500.0), tone (2000.0), tone (8000.0) },
          join (reads (0.5f, { 0, 2, 4, 6, 8 }), reads (0.0f, { 1, 3, 5, 7, 9 })) },
        { "tones at 63, 250, 1000, 4000 and 16000 Hz", { tone (63.0), tone (250.0), tone (1000.0), tone (4000.0), tone (16000.0) },
          join (reads (0.5f, { 1, 3, 5, 7, 9 }), reads (0.0f, { 0, 2, 4, 6, 8 })) },
    };

    for (const double sampleRate : { 48000.0, 88200.0, 96000.0, 176400.0, 192000.0 })
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (sampleRate) + " Hz");
            StereoMeteringPanel fresh;
            fresh.stopTimer();
            fresh.setSampleRate (sampleRate);
            feed (fresh, render (sampleRate, c.content));

            std::cout << sampleRate << " Hz, " << c.name << ":";
            for (int band = 0; band < StereoMeteringPanel::numBands; ++band)
                std::cout << " " << juce::String (fresh.getBandWidth (band), 2);
            std::cout << "\n";

            for (const auto& [band, expectation] : c.bands)
                EXPECT_NEAR (fresh.getBandWidth (band), expectation.first, expectation.second)
                    << c.name << ", band " << StereoMeteringPanel::bandLabels[static_cast<size_t> (band)];
        }
    }
}
