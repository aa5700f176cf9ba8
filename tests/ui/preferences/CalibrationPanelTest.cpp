/*
 * Drives CalibrationPanel against a real processor from ProcessorFixture. It checks that each
 * control writes its test-signal parameter and that the readout text follows type, level and
 * frequency. It also checks that the processor's peak meter and an FFT of its output agree with
 * that text, and covers layout, hints, the refresh timer and themed renders. play renders whole
 * blocks of output, and spectrum runs one SpectrumEngine frame over the last 8192 samples. panel
 * is held by pointer so a test can destroy it and see what outlives it.
 */
#include "ui/preferences/CalibrationPanel.h"

#include "processor/ParameterIds.h"
#include "support/ProcessorFixture.h"
#include "ui/kit/HintManager.h"
#include "ui/kit/KitTestSupport.h"
#include "ui/views/SpectrumEngine.h"

using namespace KitTest;

namespace
{
    struct CalibrationPanelTest : ProcessorFixture
    {
        // The shared look-and-feel holder is kept so the picture test can call applyPalette on it
        // after each theme change.
        std::shared_ptr<QuarvaneLnfHolder> lookAndFeel = getSharedLookAndFeel();
        std::unique_ptr<CalibrationPanel> panel = std::make_unique<CalibrationPanel> (processor.parameters);

        /** Runs the processor for the given time and returns the left channel of its output. */
        std::vector<float> play (double seconds, double rate = defaultRate)
        {
            // Prepared again on every call, so a test can switch the sample rate between runs.
            prepare (rate);
            std::vector<float> left;
            juce::AudioBuffer<float> buffer (processor.getTotalNumInputChannels(), defaultBlock);

            // The loop works in whole blocks, so the result holds at least seconds x rate samples,
            // rounded up to a full block.
            for (int done = 0; done < seconds * rate; done += defaultBlock)
            {
                // Cleared before each block, so the output holds only what the processor
                // generates.
                buffer.clear();
                processor.processBlock (buffer, midi);
                left.insert (left.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + defaultBlock);
            }

            return left;
        }

        /** The levels in dB of the FFT bins over the last 8192 samples, as the spectrum shows them. */
        static std::vector<float> spectrum (const std::vector<float>& samples, double rate = defaultRate)
        {
            SpectrumEngine engine;
            engine.init (13, -150.0f);
            engine.setSampleRate (rate);
            engine.setChannelMode (SpectrumEngine::leftRight);
            const auto size = engine.getFftSize();
            // The input must hold at least getFftSize samples, or start would point before the
            // data.
            const auto* start = samples.data() + samples.size() - (size_t) size;
            std::vector<float> primary ((size_t) engine.getNumBins(), -150.0f), secondary = primary, tonal = primary;
            // The same samples go in as both channels, and only the primary levels are returned.
            engine.processFrame (start, start, size, 0, primary, secondary, tonal);
            return primary;
        }

    };
}

TEST_F (CalibrationPanelTest, EachControlDrivesItsParameter)
{
    // Each change is sent synchronously, so it reaches its parameter before the checks below.
    panel->enableToggle.setToggleState (true, juce::sendNotificationSync);
    panel->typeCombo.setSelectedItemIndex (3, juce::sendNotificationSync);
    panel->stereoCombo.setSelectedItemIndex (2, juce::sendNotificationSync);
    panel->freqSlider.setValue (440.0, juce::sendNotificationSync);
    panel->levelSlider.setValue (-6.0, juce::sendNotificationSync);
    panel->sweepSlider.setValue (2.0, juce::sendNotificationSync);

    EXPECT_EQ (getParameter (ParameterIds::testSignalEnable), 1.0f);
    EXPECT_EQ (getParameter (ParameterIds::testSignalType), 3.0f);
    EXPECT_EQ (getParameter (ParameterIds::testSignalStereoMode), 2.0f);
    EXPECT_NEAR (getParameter (ParameterIds::testSignalFreq), 440.0f, 0.01f);
    EXPECT_NEAR (getParameter (ParameterIds::testSignalLevelDb), -6.0f, 0.01f);
    EXPECT_NEAR (getParameter (ParameterIds::testSignalSweepRate), 2.0f, 0.01f);

    // The panel stores nothing: closing it leaves the signal on, a new one shows the values.
    panel.reset();
    EXPECT_EQ (getParameter (ParameterIds::testSignalEnable), 1.0f);
    CalibrationPanel reopened (processor.parameters);
    EXPECT_TRUE (reopened.enableToggle.getToggleState());
    EXPECT_EQ (reopened.typeCombo.getSelectedItemIndex(), 3);
    EXPECT_NEAR (reopened.levelSlider.getValue(), -6.0, 0.01);
}

TEST_F (CalibrationPanelTest, TextBoxesShowTheValuesWithoutFloatNoise)
{
    // The frequency's range is continuous and skewed: 1000 Hz comes back as 999.99994 from it.
    EXPECT_EQ (panel->freqSlider.getTextFromValue (panel->freqSlider.getValue()), "1000.0 Hz");
    // These are the defaults the panel shows before anything is changed.
    EXPECT_EQ (panel->levelSlider.getTextFromValue (panel->levelSlider.getValue()), "-18.0 dBFS");
    EXPECT_EQ (panel->sweepSlider.getTextFromValue (panel->sweepSlider.getValue()), "10.0 s/dec");
}

TEST_F (CalibrationPanelTest, ReadoutFollowsTheTypeLevelAndFrequency)
{
    panel->freqSlider.setValue (1000.0, juce::sendNotificationSync);
    panel->levelSlider.setValue (-6.0, juce::sendNotificationSync);

    struct Case { int type; juce::String expected; };
    const Case cases[] {
        { 0, "Peak:  -6.0 dBFS\nFFT bin (bin-aligned):  -6.0 dB  at  1000.0 Hz" },
        { 1, "Peak:  -6.0 dBFS\nFFT:  flat line at -6.0 dB over 20 Hz-20 kHz" },
        { 2, "Peak:  bursts up to ~0 dBFS (random)\nFFT:  flat spectrum (white); noise floor depends on bin width" },
        { 3, "Peak:  bursts (random)\nFFT:  -3 dB per octave slope" },
        { 4, "Peak:  -inf dBFS\nFFT:  noise floor only" },
    };

    for (const auto& c : cases)
    {
        panel->typeCombo.setSelectedItemIndex (c.type, juce::sendNotificationSync);
        EXPECT_EQ (panel->getExpectedReading(), c.expected);
        // Only type 1, which the combo lists as Sweep, enables the sweep slider and its label.
        EXPECT_EQ (panel->sweepSlider.isEnabled(), c.type == 1) << c.type;
        EXPECT_EQ (panel->sweepLabel.isEnabled(), c.type == 1) << c.type;
    }

    panel->typeCombo.setSelectedItemIndex (0, juce::sendNotificationSync);
    const auto sine = panel->getExpectedReading();
    panel->stereoCombo.setSelectedItemIndex (4, juce::sendNotificationSync);
    panel->sweepSlider.setValue (5.0, juce::sendNotificationSync);
    EXPECT_EQ (panel->getExpectedReading(), sine) << "stereo mode and sweep rate leave the text as it is";

    // Id 0 clears the combo's selection, so no type is chosen.
    panel->typeCombo.setSelectedId (0, juce::sendNotificationSync);
    EXPECT_TRUE (panel->getExpectedReading().isEmpty()) << "no type selected";
}

TEST_F (CalibrationPanelTest, MetersReadWhatThePanelPromises)
{
    // Bin 171 of an 8192-point FFT at 48 kHz: a bin-aligned tone.
    const auto binAligned = 171.0 * defaultRate / 8192.0;

    struct Case { int type; double levelDb; };
    const Case cases[] { { 0, -6.0 }, { 0, -18.0 }, { 0, -40.0 }, { 1, -12.0 }, { 4, -18.0 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.type) + " at " + juce::String (c.levelDb));
        // The reset is requested before each case, because the maximum peak is compared with that
        // case's level alone.
        processor.requestLufsReset();
        panel->enableToggle.setToggleState (true, juce::sendNotificationSync);
        panel->typeCombo.setSelectedItemIndex (c.type, juce::sendNotificationSync);
        panel->freqSlider.setValue (binAligned, juce::sendNotificationSync);
        panel->levelSlider.setValue (c.levelDb, juce::sendNotificationSync);

        const auto output = play (1.0);

        if (c.type == 4)
        {
            // Type 4 promises "-inf dBFS", so the peak must stay at or below -99.
            EXPECT_LE (processor.getMaxPeakDb(), -99.0f) << panel->getExpectedReading();
            continue;
        }

        EXPECT_NEAR (processor.getMaxPeakDb(), c.levelDb, 0.1) << panel->getExpectedReading();

        if (c.type == 0)
        {
            // Because the tone is bin-aligned, bin 171 alone must read the set level to within 0.1
            // dB.
            EXPECT_NEAR (spectrum (output)[171], c.levelDb, 0.1) << panel->getExpectedReading();
        }
    }
}

// At 22.05 kHz a tone set above 95 % of the Nyquist frequency plays there, and the readout names
// the frequency that the spectrum shows (a 15 kHz tone would otherwise come out near 7 kHz).
TEST_F (CalibrationPanelTest, TestToneStaysBelowTheNyquistFrequencyAndTheReadoutNamesIt)
{
    // The Nyquist frequency here is 11025 Hz; both requested tones lie above it, so each must be
    // moved below it.
    constexpr double rate = 22050.0;

    for (const double requested : { 15000.0, 20000.0 })
    {
        SCOPED_TRACE (requested);
        panel->enableToggle.setToggleState (true, juce::sendNotificationSync);
        panel->typeCombo.setSelectedItemIndex (0, juce::sendNotificationSync);
        panel->freqSlider.setValue (requested, juce::sendNotificationSync);
        const auto levels = spectrum (play (1.0, rate), rate);
        panel->timerCallback();   // the panel's tick takes up the new rate

        const auto loudest = std::max_element (levels.begin(), levels.end()) - levels.begin();
        const double binWidth = rate / 8192.0;
        const double shown = panel->getExpectedReading().fromLastOccurrenceOf ("at  ", false, false)
                                                       .upToFirstOccurrenceOf (" Hz", false, false).getDoubleValue();

        // The frequency in the readout must lie within one bin, 22050 / 8192 ≈ 2.69 Hz, of the
        // loudest bin, and between 9922.5 and 10584 Hz.
        EXPECT_NEAR (shown, (double) loudest * binWidth, binWidth);
        EXPECT_LT (shown, 0.96 * rate / 2.0);
        EXPECT_GT (shown, 0.9 * rate / 2.0);
    }
}

TEST_F (CalibrationPanelTest, RedBarShowsWhileTheSignalIsOnAndCloseFitsTheLastRow)
{
    EXPECT_EQ (panel->closePill.getBounds(), juce::Rectangle<int> (128, 352, 74, 20));

    const auto red = juce::Colour (0xffff5050);
    // (200, 1) lies on the top edge, where the red bar is drawn only while the signal is enabled.
    EXPECT_FALSE (pixelIs (render (*panel), 200, 1, red));
    panel->enableToggle.setToggleState (true, juce::sendNotificationSync);
    EXPECT_TRUE (pixelIs (render (*panel), 200, 1, red));
    // A parameter change made from outside the panel must reach the toggle.
    setParameter (ParameterIds::testSignalEnable, 0.0f);
    EXPECT_FALSE (panel->enableToggle.getToggleState()) << "the host's change reaches the toggle";
}

TEST_F (CalibrationPanelTest, HoveringAControlShowsThePanelHint)
{
    HintManager hints;
    hints.setDefaultHint ("HOVER", "To see tooltips");
    panel->setHintManager (&hints);

    panel->mouseEnter (mouseAt (*panel, { 5.0f, 5.0f }));
    EXPECT_EQ (hints.getCurrentHint().keys, "HOVER") << "the panel itself has no hint";

    auto event = mouseAt (panel->levelSlider, { 5.0f, 5.0f });
    panel->mouseEnter (event);
    // Entering the level slider replaces the default hint with the panel's own keys and text, and
    // leaving it restores the default.
    EXPECT_EQ (hints.getCurrentHint().keys, "CLICK | DRAG");
    EXPECT_EQ (hints.getCurrentHint().text, "Test signal  |  Verify meters read expected levels");
    panel->mouseExit (event);
    EXPECT_EQ (hints.getCurrentHint().keys, "HOVER");
}

TEST_F (CalibrationPanelTest, WritesPicturesInEveryTheme)
{
    const auto folder = galleryFolder ("panel-gallery");
    ASSERT_TRUE (folder.createDirectory());
    // The test sets the theme globals directly, so it saves the index and restores both theme and
    // palette at the end.
    const auto savedTheme = ThemePalette::themeIndex;
    // Turns the signal on, so that every render shows the red bar.
    enableTestSignal (0, 0, 1000.0f, -18.0f);

    for (const auto theme : themes)
    {
        setTheme (theme);
        lookAndFeel->lookAndFeel.applyPalette();
        CalibrationPanel themed (processor.parameters);

        for (const auto scale : { 1.0f, 2.0f })
        {
            const auto image = render (themed, scale);
            ASSERT_TRUE (writePng (image, folder.getChildFile (juce::String ("calibration-") + themeNames[(size_t) theme]
                                                                 + "-x" + juce::String ((int) scale) + ".png")));
            const juce::Colour surface (ThemePalette::surface);
            // Scales bounds to physical pixels and rounds outward, so the checked area covers the
            // whole label.
            const auto scaled = [scale] (juce::Rectangle<int> area) { return (area.toFloat() * scale).getSmallestIntegerContainer(); };

            // The signal is on: the red bar runs along the top edge, over the whole width.
            for (const auto x : { 1, themed.getWidth() / 2, themed.getWidth() - 2 })
                EXPECT_TRUE (pixelIs (image, juce::roundToInt ((float) x * scale), juce::roundToInt (scale), juce::Colour (0xffff5050)))
                    << themeNames[(size_t) theme] << " x" << scale;

            // Every row label, the readout and the title carry their text.
            for (auto* label : { &themed.typeLabel, &themed.stereoLabel, &themed.freqLabel, &themed.levelLabel,
                                 &themed.sweepLabel, &themed.readoutHeader, &themed.readoutLabel })
                EXPECT_TRUE (hasInk (image, scaled (label->getBounds()), surface))
                    << label->getText() << ", " << themeNames[(size_t) theme] << " x" << scale;

            // The title lies between rows 5 and 30, above the toggle's row.
            EXPECT_TRUE (hasInk (image, scaled ({ 0, 5, themed.getWidth(), 25 }), surface)) << "the title";
        }
    }

    setTheme (savedTheme);
    lookAndFeel->lookAndFeel.applyPalette();
}

TEST_F (CalibrationPanelTest, RowsStackUnderTheToggleWithLabelsOnTheLeft)
{
    struct Row { juce::Label& label; juce::Component& control; const char* text; };
    const Row rows[] {
        { panel->typeLabel, panel->typeCombo, "Type" }, { panel->stereoLabel, panel->stereoCombo, "Stereo" },
        { panel->freqLabel, panel->freqSlider, "Freq" }, { panel->levelLabel, panel->levelSlider, "Level" },
        { panel->sweepLabel, panel->sweepSlider, "Sweep" },
    };

    for (const auto& [width, height] : { std::pair (CalibrationPanel::defaultWidth, CalibrationPanel::defaultHeight),
                                         std::pair (700, 500) })
    {
        panel->setSize (width, height);
        // The area is the panel width less 12 pixels of margin on each side.
        const auto areaWidth = width - 24;
        SCOPED_TRACE (juce::String (width) + " x " + juce::String (height));

        // Under the title's 30 px, the toggle's row, then each row after a 4 px gap.
        EXPECT_EQ (panel->enableToggle.getBounds(), juce::Rectangle<int> (120, 38, areaWidth - 112, 30));

        for (size_t i = 0; i < std::size (rows); ++i)
        {
            // Rows start at 68 + 4 = 72 and step by 34, a 30-pixel row plus a 4-pixel gap: 72,
            // 106, 140, 174, 208.
            const auto y = 68 + 4 + static_cast<int> (i) * 34;
            EXPECT_EQ (rows[i].label.getText(), rows[i].text);
            EXPECT_EQ (rows[i].label.getBounds(), juce::Rectangle<int> (8, y, 120, 30)) << rows[i].text;
            EXPECT_EQ (rows[i].control.getBounds(), juce::Rectangle<int> (128, y, areaWidth - 120, 30)) << rows[i].text;
            EXPECT_TRUE (rows[i].label.getJustificationType().testFlags (juce::Justification::right)) << rows[i].text;
        }

        // The readout sits at fixed rows 250 and 280 at both sizes; only its width follows the
        // panel.
        EXPECT_EQ (panel->readoutHeader.getBounds(), juce::Rectangle<int> (8, 250, areaWidth, 30));
        EXPECT_EQ (panel->readoutLabel.getBounds(), juce::Rectangle<int> (8, 280, areaWidth, 60));
    }

    EXPECT_EQ (panel->typeCombo.getNumItems(), 5);
    EXPECT_EQ (panel->typeCombo.getItemText (1), "Sweep");
    EXPECT_EQ (panel->stereoCombo.getNumItems(), 6);
    EXPECT_EQ (panel->stereoCombo.getItemText (5), "Quadrature");
}

TEST_F (CalibrationPanelTest, OnlySweepRefreshesTheReadoutEveryTenthOfASecond)
{
    EXPECT_TRUE (panel->isTimerRunning());
    // 100 ms is the tenth of a second in the test name.
    EXPECT_EQ (panel->getTimerInterval(), 100);

    // A level set without notification leaves the text behind until a tick rebuilds it.
    for (const auto type : { 0, 2, 3, 4, 1 })
    {
        panel->typeCombo.setSelectedItemIndex (type, juce::sendNotificationSync);
        // Set without notification, so only a tick can bring the text up to date. For type 1 the
        // new level is -29 and the tick shows it; for the other types the text stays as it was.
        panel->levelSlider.setValue (-30.0 + type, juce::dontSendNotification);
        const auto before = panel->getExpectedReading();
        panel->timerCallback();
        EXPECT_EQ (panel->getExpectedReading() != before, type == 1) << type;
    }

    // The panel's own timer does it while Sweep is selected.
    panel->levelSlider.setValue (-24.0, juce::dontSendNotification);
    // Only the panel's running timer can bring -24.0 into the text, because the value was set
    // without notification.
    EXPECT_TRUE (runUntil ([this] { return panel->getExpectedReading().startsWith ("Peak:  -24.0 dBFS"); }))
        << panel->getExpectedReading();
}
