// The views work only while they can be seen: an editor that is hidden, minimised or covered by
// another window analyses and paints nothing, and takes up at once when it shows again.

#include "EditorTestSupport.h"
#include "support/ForeignXWindows.h"
#include "support/WaitUntil.h"

#include <functional>

using namespace EditorTest;

namespace
{
    constexpr int hangGuardMs = 30000;

    /** A way to take the editor's window out of sight and to bring it back. */
    struct Concealment
    {
        const char* name;
        std::function<void (QuarvaneAudioProcessorEditor&, ForeignXWindows&)> hide, show;
    };

    void* windowOf (juce::Component& c)
    {
        return c.getPeer()->getNativeHandle();
    }

    const Concealment concealments[] {
        { "covered",
          [] (auto&, auto& x) { x.coverScreen(); },
          [] (auto&, auto& x) { x.uncoverScreen(); } },
        { "hidden",
          [] (auto& e, auto&) { e.setVisible (false); },
          [] (auto& e, auto&) { e.setVisible (true); } },
        { "minimised",
          [] (auto& e, auto& x) { x.unmap (windowOf (e)); },
          [] (auto& e, auto& x) { x.map (windowOf (e)); } },
    };

    const char* const viewNames[] { "spectrum", "oscilloscope", "waterfall", "stereo panel", "loudness panel" };

    std::vector<AudioVisualizerBase*> viewsOf (QuarvaneAudioProcessorEditor& e)
    {
        return { &e.getSpectrum(), &e.getOscilloscopeView(), &e.getWaterfallView(),
                 &e.getStereoMeteringPanel(), &e.getLufsMeterPanel() };
    }

    std::vector<AudioVisualizerBase::Work> workOf (const std::vector<AudioVisualizerBase*>& views)
    {
        std::vector<AudioVisualizerBase::Work> work;

        for (auto* view : views)
            work.push_back (view->getWork());

        return work;
    }

    /** The editor as a window of its own. Opaque, so its window has no alpha channel, which the
        X server would composite and never report as covered.
    */
    struct OwnWindow
    {
        explicit OwnWindow (juce::Component& c) : window (c)
        {
            window.addToDesktop (0);
            window.setVisible (true);
        }

        ~OwnWindow() { window.removeFromDesktop(); }

        const ScopedXErrorTolerance xErrors;
        juce::Component& window;
    };

    using EditorViewsRest = EditorFixture;
}

TEST_F (EditorViewsRest, AViewOutOfSightDoesNoWorkAndTakesUpAtOnceWhenSeenAgain)
{
    ForeignXWindows x;
    ASSERT_TRUE (x.isConnected());
    home.writeStoredValues ({ { "lufsVisible", "1" } });
    processor.prepareToPlay (48000.0, 512);

    for (const auto& concealment : concealments)
    {
        SCOPED_TRACE (concealment.name);
        auto& e = open();
        ASSERT_TRUE (e.isOpaque());
        const OwnWindow window (e);
        const auto views = viewsOf (e);
        const auto& spectrum = e.getSpectrum();
        const auto& loudness = e.getLufsMeterPanel();
        TonePlayer tone (processor, 2);
        const auto playAndDispatch = [&]
        {
            tone.play (2);
            juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
        };

        // Shown: the spectrum and the loudness panel analyse and paint.
        ASSERT_TRUE (TestSupport::waitUntil ([&] { return spectrum.getWork().analysedTicks > 0 && spectrum.getWork().paints > 0
                                                          && loudness.getWork().paints > 0; },
                                             hangGuardMs, playAndDispatch));

        concealment.hide (e, x);
        ASSERT_TRUE (TestSupport::waitUntil ([&] { return spectrum.isResting() && loudness.isResting(); },
                                             hangGuardMs, playAndDispatch));

        // Out of sight nothing is analysed or painted: not on the timer, not on a tick by hand.
        const auto before = workOf (views);

        for (int round = 0; round < 20; ++round)
        {
            playAndDispatch();

            for (auto* view : views)
                view->timerCallback();
        }

        const auto after = workOf (views);

        for (size_t i = 0; i < views.size(); ++i)
        {
            EXPECT_EQ (after[i].analysedTicks, before[i].analysedTicks) << viewNames[i];
            EXPECT_EQ (after[i].paints, before[i].paints) << viewNames[i];
            EXPECT_FALSE (views[i]->isTimerRunning()) << viewNames[i];
        }

        // Seen again: both take up and paint with nothing else happening first.
        concealment.show (e, x);
        EXPECT_TRUE (TestSupport::waitUntil ([&] { return spectrum.getWork().paints > after[0].paints
                                                          && spectrum.getWork().analysedTicks > after[0].analysedTicks
                                                          && loudness.getWork().paints > after[4].paints; },
                                             hangGuardMs, playAndDispatch));
        EXPECT_FALSE (spectrum.isResting());
        EXPECT_FALSE (loudness.isResting());

        // The views that are not shown never worked.
        for (size_t i = 1; i < 4; ++i)
        {
            EXPECT_EQ (views[i]->getWork().analysedTicks, 0) << viewNames[i];
            EXPECT_EQ (views[i]->getWork().paints, 0) << viewNames[i];
        }
    }
}
