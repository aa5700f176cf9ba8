/*
 * Drives the spectrum view with mouse, wheel and modifier-key events and checks what it reports:
 * band and probe auditions, dB zoom, hints, the level readout and the full-screen toggle. The
 * SpectrumMouse fixture appends every audition callback to passes and filters in call order, so
 * tests can read each start and stop message. Presses and releases go straight to the view's
 * handlers, and points are placed by frequency through xOf, so the tests follow the view's own
 * axis mapping rather than fixed pixels.
 */
#include "SpectrumTestSupport.h"

#include "ui/kit/HintManager.h"
#include "ui/views/FrequencyBands.h"

#include <functional>
#include <optional>
#include <tuple>

using namespace SpectrumTest;

namespace
{
    using Pass = std::tuple<bool, float, float>;
    using Filter = std::tuple<bool, float, float, bool>;

    // In the strip the right button asks for a rejecting audition and in the plot it runs the
    // probe; commandModifier is the Ctrl the tests hold to keep a band or to zoom.
    const auto right = juce::ModifierKeys::rightButtonModifier;
    const auto ctrl = juce::ModifierKeys::commandModifier;

    struct SpectrumMouse : SpectrumFixture
    {
        SpectrumMouse()
        {
            // Callbacks are appended, never replaced, so a test can check the order of start and
            // stop messages; tests that count messages clear the vectors first.
            view->onAuditionBandPass = [this] (bool a, float f, float q) { passes.emplace_back (a, f, q); };
            view->onAuditionFilter = [this] (bool a, float f, float q, bool r) { filters.emplace_back (a, f, q, r); };
        }

        juce::Point<float> inStrip (float frequencyHz) const { return { xOf (*view, frequencyHz), 10.0f }; }

        juce::Point<float> inPlot (float frequencyHz, float heightFraction) const
        {
            const auto plot = view->getPlotBounds();
            return { xOf (*view, frequencyHz), plot.getY() + plot.getHeight() * heightFraction };
        }

        void press (juce::Point<float> p, juce::ModifierKeys mods = {}) { view->mouseDown (KitTest::mouseAt (*view, p, mods)); }
        void release (juce::Point<float> p, juce::ModifierKeys mods = {}) { view->mouseUp (KitTest::mouseAt (*view, p, mods)); }

        bool wheel (float delta, juce::ModifierKeys mods, juce::Point<float> at)
        {
            juce::MouseWheelDetails details {};
            details.deltaY = delta;
            view->mouseWheelMove (KitTest::mouseAt (*view, at, mods), details);
            return true;
        }

        std::vector<Pass> passes;
        std::vector<Filter> filters;
    };
}

// Row i must match frequencyBands[i]: the press lands on the geometric mean of the band's edges,
// which lies inside the band on a log axis. Even rows press with no modifier and odd rows with the
// right button, so pass and reject auditions are both covered.
TEST_F (SpectrumMouse, EachBandNameStartsItsAuditionWithTheBandsCentreAndQ)
{
    const struct { const char* name; float centre, q; } bands[] {
        { "Sub", 50.0f, 50.0f / 60.0f }, { "Low", 190.0f, 190.0f / 220.0f }, { "Low-Mid", 450.0f, 1.5f },
        { "Mid", 1300.0f, 1300.0f / 1400.0f }, { "Hi-Mid", 4000.0f, 1.0f }, { "High", 9000.0f, 1.5f },
        { "Air", 16000.0f, 2.0f },
    };

    for (size_t i = 0; i < std::size (bands); ++i)
    {
        filters.clear();
        const auto p = inStrip (std::sqrt (frequencyBands[i].lowHz * frequencyBands[i].highHz));
        press (p, i % 2 == 0 ? juce::ModifierKeys() : right);
        EXPECT_EQ (view->getAuditionBand(), static_cast<int> (i)) << bands[i].name;
        release (p);
        EXPECT_EQ (view->getAuditionBand(), -1) << bands[i].name;

        // Each click sends two messages: a start with the band's centre and Q, then on release a
        // stop that in every row carries 1000 Hz, Q 1 and no reject.
        ASSERT_EQ (filters.size(), 2u) << bands[i].name;
        EXPECT_TRUE (std::get<0> (filters[0]));
        EXPECT_FLOAT_EQ (std::get<1> (filters[0]), bands[i].centre) << bands[i].name;
        EXPECT_FLOAT_EQ (std::get<2> (filters[0]), bands[i].q) << bands[i].name;
        EXPECT_EQ (std::get<3> (filters[0]), i % 2 == 1) << bands[i].name;     // the right button rejects
        EXPECT_EQ (filters[1], (Filter { false, 1000.0f, 1.0f, false })) << bands[i].name;
    }
}

// Ctrl at 1000 Hz selects band 3 and its release does not stop it, so only the start exists. A
// Ctrl drag into band 4 switches to it with a new start at its 4000 Hz centre.
TEST_F (SpectrumMouse, ACtrlClickKeepsTheBandUntilAPlainClickInThePlotOrADragToAnotherBand)
{
    press (inStrip (1000.0f), ctrl);
    release (inStrip (1000.0f), ctrl);
    EXPECT_EQ (view->getAuditionBand(), 3);
    EXPECT_EQ (filters.size(), 1u);

    view->mouseDrag (KitTest::mouseAt (*view, inStrip (4000.0f), ctrl));
    EXPECT_EQ (view->getAuditionBand(), 4);
    ASSERT_EQ (filters.size(), 2u);
    EXPECT_FLOAT_EQ (std::get<1> (filters[1]), 4000.0f);

    press (inPlot (1000.0f, 0.5f), right);     // the probe leaves the band audition alone
    release (inPlot (1000.0f, 0.5f), right);
    EXPECT_EQ (view->getAuditionBand(), 4);

    // A plain left press in the plot ends the kept band with the same stop message a release
    // sends.
    press (inPlot (1000.0f, 0.5f));
    EXPECT_EQ (view->getAuditionBand(), -1);
    EXPECT_EQ (filters.back(), (Filter { false, 1000.0f, 1.0f, false }));
}

// Hiding stops the band at once. On destruction the kept band sends one more filter stop, and the
// probe started by the right press sends its own stop pass at 1000 Hz, Q 0.5.
TEST_F (SpectrumMouse, ABandAuditionEndsWhenTheViewIsHiddenOrDestroyed)
{
    press (inStrip (100.0f), ctrl);
    view->setVisible (false);
    EXPECT_EQ (view->getAuditionBand(), -1);
    EXPECT_EQ (filters.back(), (Filter { false, 1000.0f, 1.0f, false }));

    view->setVisible (true);
    press (inStrip (100.0f), ctrl);
    press (inPlot (1000.0f, 0.5f), right);
    const auto before = filters.size();
    view.reset();
    EXPECT_EQ (filters.size(), before + 1);
    EXPECT_EQ (filters.back(), (Filter { false, 1000.0f, 1.0f, false }));
    EXPECT_EQ (passes.back(), (Pass { false, 1000.0f, 0.5f }));
}

// Q falls linearly with depth, from 10 at the plot top to 0.5 at the bottom, so half way gives 10
// − 9.5 × 0.5 = 5.25; 0.999999 keeps the lowest press just above the bottom edge.
TEST_F (SpectrumMouse, TheProbeTakesItsQFromTheHeightAndEndsWithTheRightButton)
{
    const struct { float fraction, q; } heights[] { { 0.0f, 10.0f }, { 0.5f, 5.25f }, { 0.999999f, 0.5f } };

    for (const auto& h : heights)
    {
        passes.clear();
        press (inPlot (2000.0f, h.fraction), right);
        ASSERT_EQ (passes.size(), 1u);
        EXPECT_TRUE (std::get<0> (passes[0]));
        EXPECT_NEAR (std::get<1> (passes[0]), 2000.0f, 2.0f);
        EXPECT_NEAR (std::get<2> (passes[0]), h.q, 0.001f);
        EXPECT_TRUE (view->getProbe().active);
        EXPECT_FALSE (view->isHoverVisible());

        // Dragging out of the plot clamps the probe to its edges.
        view->mouseDrag (KitTest::mouseAt (*view, { view->getPlotBounds().getRight() + 50.0f, 0.0f }, right));
        // Right of the plot the frequency clamps to the maximum, and y 0 above the plot clamps to
        // the top, which gives Q 10.
        EXPECT_FLOAT_EQ (std::get<1> (passes.back()), view->getMaxFrequency());
        EXPECT_FLOAT_EQ (std::get<2> (passes.back()), 10.0f);

        release (inPlot (2000.0f, h.fraction), right);
        EXPECT_EQ (passes.back(), (Pass { false, 1000.0f, 0.5f }));
        EXPECT_FALSE (view->getProbe().active);
        EXPECT_TRUE (view->getProbe().bandPath.isEmpty());
    }

    EXPECT_EQ (view->getProbe().label, "20.0 kHz");
}

// With a 48000 Hz rate and FFT order 13 a bin is 48000 / 8192 ≈ 5.86 Hz wide, so bin 171 (≈ 1002
// Hz) holds the 1000 Hz tone; settleFrames frames lift its peak above -30 dB before the click.
TEST_F (SpectrumMouse, APlainClickInThePlotClearsCurvesAndPeaks)
{
    view->setPeakHold (true);
    Signal loud { 1000.0f, 0.5f, 0.2f, false };
    feed (*view, loud, settleFrames);
    ASSERT_GT (view->getPeakHold().mainPrimary[171], -30.0f);

    press (inPlot (1000.0f, 0.5f));
    EXPECT_EQ (view->getPeakHold().mainPrimary[171], view->getMinDb());
    EXPECT_EQ (view->getAnalysis().getMainInput().displayPrimary[171], view->getMinDb());
    EXPECT_TRUE (view->getPeakHold().mainPrimaryPath.isEmpty());
}

// A delta of 1 multiplies both ends by 0.92 (-90 → -82.8, 3 → 2.76) and -1 by 1.08 (-97.2, 3.24).
// The minimum then stays within -120..-12 and the maximum at most 12, a step that would leave
// under 12 dB is dropped, and onSettingsChanged fires only when the range moved.
TEST_F (SpectrumMouse, CtrlWheelScalesTheRangeTowardZeroWithinItsLimits)
{
    int changes = 0;
    view->onSettingsChanged = [&] { ++changes; };
    const auto centre = view->getPlotBounds().getCentre();

    const struct { float startMin, startMax, delta, expectedMin, expectedMax; bool changed; } cases[] {
        { -90.0f, 3.0f, 1.0f, -82.8f, 2.76f, true },
        { -90.0f, 3.0f, -1.0f, -97.2f, 3.24f, true },
        { -13.0f, 12.0f, 1.0f, -12.0f, 11.04f, true },       // the minimum stops at -12
        { -118.0f, 11.0f, -5.0f, -120.0f, 12.0f, true },     // both ends at their outer limits
        { -30.0f, -24.0f, 1.0f, -30.0f, -24.0f, false },     // would leave less than 12 dB
        { -120.0f, 12.0f, -1.0f, -120.0f, 12.0f, false },    // already at the limits: unchanged
        { -90.0f, 3.0f, 0.000001f, -90.0f, 3.0f, false },
    };

    for (const auto& c : cases)
    {
        view->setDbRange (c.startMin, c.startMax);
        changes = 0;
        wheel (c.delta, ctrl, centre);
        view->modifierKeysChanged ({});     // Ctrl released: the zoom gesture ends
        EXPECT_NEAR (view->getMinDb(), c.expectedMin, 1.0e-4f) << c.startMin << " by " << c.delta;
        EXPECT_NEAR (view->getMaxDb(), c.expectedMax, 1.0e-4f) << c.startMax << " by " << c.delta;
        EXPECT_EQ (changes, c.changed ? 1 : 0) << c.startMin << " by " << c.delta;
    }
}

// A zoom is stored once per gesture, not at every wheel step: the gesture ends when Ctrl is
// released, the pointer leaves, the view is hidden or destroyed, or the wheel rests.
TEST_F (SpectrumMouse, ACtrlWheelZoomIsToldOnceWhenItsGestureEnds)
{
    int changes = 0;
    const auto centre = view->getPlotBounds().getCentre();
    // The callback is installed again on every call so that a view made by the previous ending
    // also counts; alternating steps keep changing the range without reporting it.
    const auto zoomFiveSteps = [&]
    {
        view->onSettingsChanged = [&] { ++changes; };
        changes = 0;

        for (int step = 0; step < 5; ++step)
            wheel (step % 2 == 0 ? 0.5f : -0.25f, ctrl, centre);

        EXPECT_EQ (changes, 0);
    };

    // Each ending must report exactly once. "view destroyed" expects makeView to replace the
    // zoomed view, and "wheel at rest" runs the message loop in 50 ms slices, at most 200 times,
    // until the report arrives.
    const struct { const char* ending; std::function<void()> end; } endings[] {
        { "Ctrl released", [&] { view->modifierKeysChanged ({}); } },
        { "pointer gone", [&] { view->mouseExit (KitTest::mouseAt (*view, centre)); } },
        { "view hidden", [&] { view->setVisible (false); view->setVisible (true); } },
        { "view destroyed", [&] { makeView (1100, 600); } },
        { "wheel at rest", [&]
          {
              for (int wait = 0; wait < 200 && changes == 0; ++wait)
                  juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
          } },
    };

    for (const auto& e : endings)
    {
        zoomFiveSteps();
        view->modifierKeysChanged (ctrl);    // Ctrl still held: the gesture goes on
        EXPECT_EQ (changes, 0) << e.ending;
        e.end();
        EXPECT_EQ (changes, 1) << e.ending;
        view->modifierKeysChanged ({});      // a gesture ends once
        EXPECT_EQ (changes, 1) << e.ending;
    }

    // A gesture that changed nothing is not told.
    changes = 0;
    // Changes is zeroed before setDbRange, so the expected zero also shows that setDbRange itself
    // does not report; at the outer limits an outward step moves nothing.
    view->setDbRange (-120.0f, 12.0f);
    wheel (-1.0f, ctrl, centre);
    view->modifierKeysChanged ({});
    EXPECT_EQ (changes, 0);
}

// Wheel events not used for zoom reach the parent: one without Ctrl inside the plot, one with Ctrl
// at (5, 5) outside it, and neither moves the dB range.
TEST_F (SpectrumMouse, AWheelWithoutCtrlOrOutsideThePlotGoesToTheParent)
{
    struct Parent : juce::Component
    {
        void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override { ++wheels; }
        int wheels = 0;
    } parent;

    parent.addChildComponent (*view);
    view->setDbRange (-90.0f, 3.0f);
    const auto centre = view->getPlotBounds().getCentre();

    wheel (1.0f, {}, centre);
    wheel (1.0f, ctrl, { 5.0f, 5.0f });
    EXPECT_EQ (parent.wheels, 2);
    EXPECT_EQ (view->getMinDb(), -90.0f);
    parent.removeChildComponent (view.get());
}

// The strip shows the click hint and the band under the pointer (100 Hz → 1, 700 Hz → 3), the plot
// shows the right-click hint and the readout, and the left margin shows no keys.
TEST_F (SpectrumMouse, ZonesPushTheirHintsAndTheBandUnderThePointer)
{
    HintManager hints;
    hints.setDefaultHint ("", "default");
    view->setHintManager (&hints);

    const struct { juce::Point<float> at; const char* keys; int band; bool hover; } moves[] {
        { inStrip (100.0f), "CLICK | DRAG", 1, false },
        { inStrip (700.0f), "CLICK | DRAG", 3, false },
        { inPlot (700.0f, 0.5f), "R CLICK | DRAG", -1, true },
        { { 5.0f, 300.0f }, "", -1, false },
    };

    for (const auto& m : moves)
    {
        view->mouseMove (KitTest::mouseAt (*view, m.at));
        EXPECT_EQ (hints.getCurrentHint().keys, m.keys);
        EXPECT_EQ (view->getHoveredBand(), m.band);
        EXPECT_EQ (view->isHoverVisible(), m.hover);
    }

    view->mouseMove (KitTest::mouseAt (*view, inStrip (100.0f)));
    EXPECT_EQ (hints.getCurrentHint().text, "L: pass  R: reject  |  Ctrl: keep");
    view->mouseExit (KitTest::mouseAt (*view, { -1.0f, -1.0f }));
    EXPECT_EQ (hints.getCurrentHint().text, "default");
    EXPECT_EQ (view->getHoveredBand(), -1);

    view->setBandHints (false);
    view->mouseMove (KitTest::mouseAt (*view, inStrip (100.0f)));
    EXPECT_EQ (view->getHoveredBand(), -1);
    press (inStrip (100.0f));
    EXPECT_EQ (view->getAuditionBand(), -1);
    EXPECT_TRUE (filters.empty());

    view->setHintManager (nullptr);
}

// Within its lane the pointer height maps linearly onto -90..3 dB, top to bottom. At three
// quarters of the plot height this gives -90 + 0.25 × 93 = -66.75 dB unsplit; split, the lower
// lane starts at half height, so the same y is half way down it: -90 + 0.5 × 93 = -43.5 dB.
TEST_F (SpectrumMouse, TheReadoutLevelComesFromThePointersLane)
{
    const auto plot = view->getPlotBounds();

    for (const auto split : { false, true })
    {
        view->setSplitSpectrum (split);
        const auto laneHeight = split ? plot.getHeight() / 2.0f : plot.getHeight();

        for (const auto y : { plot.getY() + 10.0f, plot.getY() + plot.getHeight() * 0.75f })
        {
            view->mouseMove (KitTest::mouseAt (*view, { plot.getCentreX(), y }));
            const auto laneTop = split && y >= plot.getY() + laneHeight ? plot.getY() + laneHeight : plot.getY();
            EXPECT_NEAR (view->getHoverDb(), -90.0f + (1.0f - (y - laneTop) / laneHeight) * 93.0f, 1.0e-3f);
        }
    }
}

// triggerClick reports asynchronously, so the test runs the message loop until the callback has
// set a value; setting the state from code moves the toggle without reporting it.
TEST_F (SpectrumMouse, TheFullScreenToggleReportsItsClicksButNotItsOwnersChanges)
{
    std::optional<bool> reported;
    view->onFullscreenToggled = [&] (bool on) { reported = on; };
    auto& button = view->getFullscreenButton();
    EXPECT_EQ (button.getBounds(), juce::Rectangle<int> (1050, 28, 24, 24));

    button.triggerClick();
    KitTest::runUntil ([&] { return reported.has_value(); });
    EXPECT_EQ (reported, std::optional<bool> (true));

    reported.reset();
    view->setFullscreenButtonState (false);
    EXPECT_FALSE (button.getToggleState());
    EXPECT_FALSE (reported.has_value());
}
