#include "SpectrumTestSupport.h"

#include "ui/editor/DialogTestSupport.h"

using namespace SpectrumTest;

namespace
{
    struct SpectrumTargetCurve : SpectrumFixture
    {
        SpectrumTargetCurve() { folder.createDirectory(); }

        void holdPeaks (float toneHz)
        {
            view->setPeakHold (true);
            Signal signal { toneHz, 0.25f, 0.3f, false };
            feed (*view, signal, settleFrames);
        }

        std::function<void (bool)> recordReport() { return [this] (bool loaded) { reports.push_back (loaded); }; }

        int numberOfFiles() const { return folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories); }

        /** Whether a red dash of the target curve lies in the 20 x 4 box right of (x, y). */
        static bool redDashAt (const juce::Image& image, float x, float y)
        {
            const auto box = juce::Rectangle<float> (x, y - 2.0f, 20.0f, 4.0f).toNearestInt();

            for (int row = box.getY(); row < box.getBottom(); ++row)
                for (int column = box.getX(); column < box.getRight(); ++column)
                    if (const auto c = image.getPixelAt (column, row); c.getRed() > 160 && c.getGreen() < 90 && c.getBlue() < 90)
                        return true;

            return false;
        }

        const juce::File folder = home.getHome().getChildFile ("curves");
        std::vector<bool> reports;
    };
}

// What is saved is the held peaks as they were when the save began; loading them back gives the
// same floats, with N / 2 + 1 bins and the minimum frequency in use (a bin width here).
TEST_F (SpectrumTargetCurve, SavesTheHeldPeaksAndLoadsThemBackExactly)
{
    for (const auto rate : { 44100.0, 48000.0 })
    {
        SCOPED_TRACE (rate);
        auto& shown = makeView (1100, 600);
        shown.setSampleRate (rate);
        shown.timerCallback();
        shown.setFrequencyRange (1.0f, 20000.0f);
        holdPeaks (1000.0f);

        const auto text = shown.makeTargetCurveText();
        const auto saved = shown.getPeakHold();
        holdPeaks (3000.0f);     // the peaks move on; the text keeps what it was given

        const auto chosen = folder.getChildFile ("curve");
        shown.saveTargetCurveAs (chosen, text);
        const auto file = folder.getChildFile ("curve.json");
        ASSERT_TRUE (file.existsAsFile());

        const auto document = juce::JSON::parse (file);
        EXPECT_EQ (static_cast<int> (document["fftSize"]), 8192);
        EXPECT_EQ (static_cast<int> (document["numBins"]), 4097);
        EXPECT_EQ (static_cast<double> (document["sampleRate"]), rate);
        EXPECT_EQ (static_cast<float> (document["minFreq"]), static_cast<float> (rate / 8192.0));
        EXPECT_EQ (static_cast<float> (document["minFreq"]), shown.getMinFrequency());
        EXPECT_EQ (document["channelMode"].toString(), "M/S");

        EXPECT_TRUE (shown.loadTargetCurveFrom (file, recordReport()));
        EXPECT_TRUE (shown.hasTargetCurve());
        EXPECT_EQ (shown.getTargetCurve().primaryDb, saved.mainPrimary);
        EXPECT_EQ (shown.getTargetCurve().secondaryDb, saved.mainSecondary);
        EXPECT_NE (shown.getTargetCurve().primaryDb, shown.getPeakHold().mainPrimary);
        EXPECT_EQ (reports, std::vector<bool> { true });
        reports.clear();
        file.deleteFile();
    }
}

// Without peak hold there is nothing to save and no dialog opens.
TEST_F (SpectrumTargetCurve, NothingIsSavedWithoutHeldPeaks)
{
    const KitTest::OnDesktop shown { *view };
    EXPECT_TRUE (view->makeTargetCurveText().isEmpty());
    view->saveTargetCurve();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);

    view->saveTargetCurveAs (folder.getChildFile ("curve.json"), {});
    EXPECT_EQ (numberOfFiles(), 0);
}

// How the two dialogs end: a cancelled load keeps the curve, a file that fails clears it; a
// cancelled save writes nothing; a name that the extension turns into another existing file is
// asked about; a failed write is told.
TEST_F (SpectrumTargetCurve, TheDialogsEndingsKeepClearAskOrTell)
{
    const KitTest::OnDesktop shown { *view };
    holdPeaks (1000.0f);
    const auto text = view->makeTargetCurveText();
    const auto file = folder.getChildFile ("curve.json");
    ASSERT_TRUE (view->writeTargetCurveFile (file, text));
    ASSERT_TRUE (view->loadTargetCurveFrom (file, recordReport()));

    EXPECT_FALSE (view->loadTargetCurveFrom (juce::File(), recordReport()));
    EXPECT_TRUE (view->hasTargetCurve()) << "a cancelled load keeps the curve";

    const auto broken = folder.getChildFile ("broken.json");
    ASSERT_TRUE (broken.replaceWithText ("{\"type\": \"target_curve\", \"numBins\": 70000}"));
    EXPECT_FALSE (view->loadTargetCurveFrom (broken, recordReport()));
    EXPECT_FALSE (view->hasTargetCurve()) << "a refused file leaves no curve";
    EXPECT_FALSE (view->loadTargetCurveFrom (broken, {}));
    EXPECT_EQ (reports, (std::vector<bool> { true, false, false }));

    view->saveTargetCurveAs (juce::File(), text);
    EXPECT_EQ (numberOfFiles(), 2);

    // "curve" leads to the existing curve.json, which the dialog did not ask about.
    ASSERT_TRUE (file.replaceWithText ("older"));
    view->saveTargetCurveAs (folder.getChildFile ("curve"), text);
    EXPECT_TRUE (DialogTest::answerAlert ("Replace Target Curve", "Cancel"));
    EXPECT_EQ (file.loadFileAsString(), "older");

    view->saveTargetCurveAs (folder.getChildFile ("curve.TXT"), text);
    EXPECT_TRUE (DialogTest::answerAlert ("Replace Target Curve", "Replace"));
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_TRUE (view->loadTargetCurveFrom (file, {}));

    // The dialog itself asked about the very name it gave.
    ASSERT_TRUE (file.replaceWithText ("older"));
    view->saveTargetCurveAs (file, text);
    EXPECT_FALSE (DialogTest::alertIsOpen());
    EXPECT_TRUE (view->loadTargetCurveFrom (file, {}));
    EXPECT_EQ (numberOfFiles(), 2);

    EXPECT_FALSE (view->writeTargetCurveFile (folder.getChildFile ("missing/curve.json"), text));
    EXPECT_TRUE (DialogTest::answerAlert ("Target Curve Not Saved", "OK"));
    EXPECT_EQ (numberOfFiles(), 2);
}

// A file of another size than the spectrum's bins is read as far as its values go, and drawn
// only up to the frequency of its last value (its rate's half, or less).
TEST_F (SpectrumTargetCurve, ACurveOfAnotherSizeIsDrawnOnlyAsFarAsItsFrequenciesGo)
{
    const auto red = juce::Colour (0xffff0000);
    view->setReferencePrimaryColour (red);
    view->setReferenceSecondaryColour (red);

    const struct { int bins, fftSize; double rate; bool reaches18kHz; } files[] {
        { 129, 256, sampleRate, true },         // every 187.5 Hz: read between its points
        { 2049, 4096, 24000.0, false },         // up to 12 kHz
        { 4097, 8192, 32000.0, false },         // up to 16 kHz
        { 8193, 16384, sampleRate, true },
    };

    for (const auto& f : files)
    {
        SCOPED_TRACE (f.bins);
        const std::vector<float> levels (static_cast<size_t> (f.bins), -40.0f);
        const auto file = folder.getChildFile ("sized.json");
        ASSERT_TRUE (TargetCurve::writeFile (file, TargetCurve::toJson (levels, levels, f.fftSize, f.bins, f.rate,
                                                                       view->getFrequencyAxis(), "L/R")));
        ASSERT_TRUE (view->loadTargetCurveFrom (file, {}));

        EXPECT_EQ (redDashAt (render (*view), xOf (*view, 18000.0f), yOf (*view, -40.0f)), f.reaches18kHz);
    }
}

// Only a curve the analyser could have written is loaded: one of its FFT sizes with that size's
// bin count, at a rate the program runs at. Anything else is refused whole, as the LOAD pill
// reports, and leaves no curve; an accepted curve draws on any axis, even a linear one a hertz
// wide far above every bin, where every position lies far off the plot (the sanitizer build
// reports any conversion out of range).
TEST_F (SpectrumTargetCurve, OnlyACurveTheAnalyserCouldHaveWrittenLoadsAndItDrawsOnAnyAxis)
{
    const auto red = juce::Colour (0xffff0000);
    view->setReferencePrimaryColour (red);
    view->setReferenceSecondaryColour (red);

    const auto good = folder.getChildFile ("good.json");
    const std::vector<float> flat (129, -40.0f);
    ASSERT_TRUE (TargetCurve::writeFile (good, TargetCurve::toJson (flat, flat, 256, 129, sampleRate, view->getFrequencyAxis(), "M/S")));

    const struct { double rate; int fftSize, bins; int scale; bool loads; } files[] {
        { 3.5e38, 1, 3, FrequencyAxis::logarithmic, false },
        { 1.0e12, 2, 2, FrequencyAxis::linear, false },
        { 48000.0, 8192, 4097, FrequencyAxis::logarithmic, true },
    };

    for (const auto& f : files)
    {
        SCOPED_TRACE (f.rate);
        view->setFrequencyScale (f.scale);
        ASSERT_TRUE (view->loadTargetCurveFrom (good, {}));

        const auto levels = "[" + juce::String::repeatedString ("-40, ", f.bins - 1) + "-40]";
        const auto file = folder.getChildFile ("loaded.json");
        ASSERT_TRUE (file.replaceWithText ("{\"type\": \"target_curve\", \"fftSize\": " + juce::String (f.fftSize) + ", \"numBins\": "
                                           + juce::String (f.bins) + ", \"sampleRate\": " + juce::String (f.rate) + ", \"primaryDb\": "
                                           + levels + ", \"secondaryDb\": " + levels + "}"));
        reports.clear();
        ASSERT_EQ (view->loadTargetCurveFrom (file, recordReport()), f.loads);
        EXPECT_EQ (reports, std::vector<bool> { f.loads });
        EXPECT_EQ (view->hasTargetCurve(), f.loads);
        EXPECT_EQ (redDashAt (render (*view), xOf (*view, 1000.0f), yOf (*view, -40.0f)), f.loads);
    }

    // A settings range of 1,000,000 .. 1,000,001 Hz on the linear scale, with live curves and the
    // curve loaded: every bin lies some 10^9 pixels left of the plot.
    view->setFrequencyScale (FrequencyAxis::linear);
    view->setFrequencyRange (1.0e6f, 1.0e6f + 1.0f);
    ASSERT_EQ (view->getFrequencyAxis().minHz, 1.0e6f);
    Signal tone { 1000.0f, 0.25f, 0.3f, false };
    feed (*view, tone, settleFrames);

    for (const auto scale : { 1.0f, 2.0f })
        EXPECT_TRUE (render (*view, scale).isValid()) << scale;

    const auto plotWidth = view->getPlotBounds().getWidth();
    const auto dashes = view->getTargetCurve().primaryDashed.getBounds();
    EXPECT_GE (dashes.getX(), -plotWidth - 2.0f);
    EXPECT_LE (dashes.getRight(), 2.0f * plotWidth + 2.0f);
}

// A curve is drawn at its own frequencies: saved at 8192 points and 44.1 kHz, its peak stands at
// the same x at any FFT size and rate, and the file is read between its points.
TEST_F (SpectrumTargetCurve, ACurveSavedAtAnotherFftSizeAndRateKeepsItsPeakAtItsFrequency)
{
    constexpr int peakBin = 186;
    const auto peakHz = static_cast<float> (peakBin * 44100.0 / 8192.0);   // 1001.3 Hz
    std::vector<float> levels (4097, -80.0f);
    levels[peakBin] = -10.0f;

    const auto file = folder.getChildFile ("saved.json");
    ASSERT_TRUE (TargetCurve::writeFile (file, TargetCurve::toJson (levels, levels, 8192, 4097, 44100.0,
                                                                    view->getFrequencyAxis(), "M/S")));
    const juce::Colour blue { 0xff0000ff };
    const auto isBluish = [] (juce::Colour c) { return c.getBlue() > 120 && c.getBlue() > c.getRed() + 60 && c.getBlue() > c.getGreen() + 60; };

    const struct { double rate; int order; } spectra[] { { 44100.0, 13 }, { 48000.0, 14 }, { 48000.0, 11 }, { 96000.0, 12 } };

    for (const auto& spectrum : spectra)
    {
        auto& shown = makeView (1100, 600);
        shown.setSampleRate (spectrum.rate);
        shown.timerCallback();
        shown.setFftOrder (spectrum.order);
        shown.setReferencePrimaryColour (blue);
        shown.setSecondaryVisible (false);
        ASSERT_TRUE (shown.loadTargetCurveFrom (file, {}));

        for (const auto scale : { 1.0f, 2.0f })
        {
            const auto image = render (shown, scale);
            const auto device = (shown.getPlotBounds() * scale).getSmallestIntegerContainer();
            auto peak = juce::Point<int> (-1, image.getHeight());

            for (int x = device.getX(); x < device.getRight(); ++x)
                for (int y = device.getY(); y < peak.y; ++y)
                    if (isBluish (image.getPixelAt (x, y)))
                        peak = { x, y };

            EXPECT_NEAR ((static_cast<float> (peak.x) + 0.5f) / scale, xOf (shown, peakHz), 1.0f)
                << spectrum.rate << " Hz, order " << spectrum.order << ", scale " << scale;
            EXPECT_NEAR (static_cast<float> (peak.y) / scale, yOf (shown, -10.0f), 4.0f)
                << spectrum.rate << " Hz, order " << spectrum.order << ", scale " << scale;
        }
    }
}

// The simplification switch reaches the target curve's cached paths too.
TEST_F (SpectrumTargetCurve, TheSimplificationSwitchRebuildsTheTargetCurve)
{
    std::vector<float> levels (4097);

    for (size_t i = 0; i < levels.size(); ++i)
        levels[i] = -50.0f + 20.0f * std::sin (static_cast<float> (i) * 0.3f);

    const auto file = folder.getChildFile ("wavy.json");
    ASSERT_TRUE (TargetCurve::writeFile (file, TargetCurve::toJson (levels, levels, 8192, 4097, sampleRate,
                                                                    view->getFrequencyAxis(), "M/S")));
    ASSERT_TRUE (view->loadTargetCurveFrom (file, {}));

    const auto curvedSegments = [this]
    {
        int count = 0;

        for (juce::Path::Iterator i (view->getTargetCurve().primaryPath); i.next();)
            count += i.elementType == juce::Path::Iterator::quadraticTo ? 1 : 0;

        return count;
    };

    EXPECT_GT (curvedSegments(), 0);
    view->setCurveSimplify (true);
    EXPECT_EQ (curvedSegments(), 0);     // simplified: straight lines only
    view->setCurveSimplify (false);
    EXPECT_GT (curvedSegments(), 0);
}
