/*
 * Opens the editor and checks how it drives its oscilloscope view. Footer pills set the view's
 * scale, time division, colouring, freeze and channel mode. The view is shown only in the
 * oscilloscope mode and follows the host's tempo and play position through the processor. It also
 * takes the spectrum's trace colours and the reference switch. Timers are stopped and callbacks
 * called by hand, so each step happens at a known moment.
 */
#include "EditorTestSupport.h"

#include "support/FixedPlayHead.h"
#include "ui/views/ScopeTimeline.h"

using namespace EditorTest;

namespace
{
    using EditorOscilloscope = EditorFixture;
}

TEST_F (EditorOscilloscope, FooterPillsSetTheOscilloscope)
{
    auto& e = open();
    auto& footer = e.getFooterBar();
    auto& scope = e.getOscilloscopeView();

    EXPECT_TRUE (footer.isViewAvailable (ViewMode::Oscilloscope));

    // Pill indices 0 to 4 select these scales in this order.
    const float scales[] { 0.5f, 0.75f, 1.0f, 2.0f, 5.0f };

    for (int i = 0; i < 5; ++i)
    {
        footer.verticalScalePill.setSelectedIndex (i);
        // onChange is called directly with the same index, instead of relying on setSelectedIndex
        // to trigger it.
        footer.verticalScalePill.onChange (i);
        EXPECT_FLOAT_EQ (scope.getVerticalScale(), scales[i]) << i;
    }

    footer.verticalScalePill.onChange (7); // not in the list: ignored
    // Index 7 is past the five entries, so the scale stays at 5.0 from the last loop step.
    EXPECT_FLOAT_EQ (scope.getVerticalScale(), 5.0f);

    for (int i = 0; i < ScopeTimeline::numDivisions; ++i)
    {
        footer.timeDivisionPill.onChange (i);
        EXPECT_EQ (scope.getTimeDivision(), i);
    }

    footer.spectralPill.setToggleState (true, juce::dontSendNotification);
    // The toggle state is set without notification, then the handler is called directly so it
    // reads the new state.
    footer.spectralPill.onClick();
    EXPECT_TRUE (scope.isSpectralColoring());

    footer.freezePill.setToggleState (true, juce::dontSendNotification);
    footer.freezePill.onClick();
    EXPECT_TRUE (scope.isFrozen());

    footer.applyChannelMode (2);
    EXPECT_EQ (scope.getChannelMode(), 2);

    // The scale chosen on the pill is sent again when the view comes on screen.
    footer.verticalScalePill.setSelectedIndex (2);
    // The scope is moved to 0.2 while the pill still holds index 2 (1.0); switching to view 1 must
    // send 1.0 back.
    scope.setVerticalScale (0.2f);
    footer.setViewMode (1);
    EXPECT_FLOAT_EQ (scope.getVerticalScale(), 1.0f);
}

TEST_F (EditorOscilloscope, ShownInTheViewAreaOnlyInTheOscilloscopeView)
{
    auto& e = open();
    auto& scope = e.getOscilloscopeView();
    EXPECT_FALSE (scope.isVisible());

    e.getFooterBar().viewPill.onChange (1);
    EXPECT_EQ (e.getViewMode(), ViewMode::Oscilloscope);
    EXPECT_TRUE (scope.isVisible());
    EXPECT_FALSE (e.getSpectrum().isVisible());

    const auto view = boundsIn (e.getContentRoot(), scope);
    const auto footer = boundsIn (e.getContentRoot(), e.getFooterBar());
    // The view must be wider than half the footer, taller than 300 px, and end at or above the
    // footer's top.
    EXPECT_GT (view.getWidth(), footer.getWidth() / 2);
    EXPECT_GT (view.getHeight(), 300);
    EXPECT_LE (view.getBottom(), footer.getY());

    e.setViewMode (ViewMode::Spectrum);
    EXPECT_FALSE (scope.isVisible());
}

TEST_F (EditorOscilloscope, FollowsTheHostsTempoAndPlayPositionWhileOpen)
{
    processor.setRateAndBufferSizeDetails (48000.0, 480);
    processor.prepareToPlay (48000.0, 480);

    auto& e = open();
    auto& scope = e.getOscilloscopeView();
    // With the timer stopped, only the manual timerCallback calls advance the view.
    scope.stopTimer();
    e.setViewMode (ViewMode::Oscilloscope);
    scope.timerCallback(); // takes the processor's sample rate

    FixedPlayHead playHead;
    juce::AudioPlayHead::PositionInfo info;
    info.setBpm (90.0);
    info.setPpqPosition (16.5);
    info.setIsPlaying (true);
    playHead.info = info;
    processor.setPlayHead (&playHead);

    // The block has two channels beyond the processor's inputs; only channel 0 carries the
    // constant 0.5.
    juce::AudioBuffer<float> block (processor.getTotalNumInputChannels() + 2, 480);
    juce::MidiBuffer midi;

    for (int i = 0; i < 480; ++i)
        block.setSample (0, i, 0.5f);

    processor.processBlock (block, midi);
    e.timerCallback(); // the editor's 200 ms poll hands on the tempo
    EXPECT_EQ (scope.getTempoBpm(), 90.0);

    scope.timerCallback();
    // A beat at 90 BPM is 32000 frames; the block of 480 frames ends 0.515 beats into the
    // window: locked to the beat (a free-running sweep would stand at 480).
    EXPECT_TRUE (scope.hasHostPlayed());
    // 48000 × 60 / 90 gives 32000 frames per beat. 480 frames are 0.015 beat, which is added to
    // the 0.5 beat past beat 16 from the play position 16.5.
    EXPECT_NEAR (scope.getWritePosition(), 0.515 * 32000.0, 1.0);

    // The play head is cleared before the local FixedPlayHead goes out of scope.
    processor.setPlayHead (nullptr);
    editor.reset();
    processor.processBlock (block, midi); // the registry no longer holds the closed editor's view
}

TEST_F (EditorOscilloscope, TakesTheSpectrumsTraceColoursAndTheReferenceSwitch)
{
    auto& e = open();
    auto& scope = e.getOscilloscopeView();
    auto& spectrum = e.getSpectrum();

    spectrum.setPrimaryColour (juce::Colours::orange);
    // Sets the spectrum's colour first and then hands it to the scope.
    e.syncScopeColours();

    // With one tone the primary trace shows in the spectrum's primary colour.
    scope.stopTimer();
    e.setViewMode (ViewMode::Oscilloscope);
    // Hides the secondary trace, so the sampled pixel can only show the primary trace.
    scope.setSecondaryVisible (false);
    juce::AudioBuffer<float> block (2, 4000);
    for (int i = 0; i < 4000; ++i)
        for (int channel = 0; channel < 2; ++channel)
            block.setSample (channel, i, 0.0f);

    // All-zero samples put the trace on the plot's vertical centre, where y is taken.
    scope.pushSamples (block);
    scope.timerCallback();
    const auto image = KitTest::render (scope);
    const auto plot = scope.getPlotBounds();
    const auto y = static_cast<int> (plot.getCentreY());
    // Samples 5 px inside the plot's left edge, with a colour tolerance of 40.
    EXPECT_TRUE (KitTest::pixelIs (image, static_cast<int> (plot.getX()) + 5, y, juce::Colours::orange, 40));

    // REF hands the reference overlay to the view too.
    auto& footer = e.getFooterBar();
    footer.referencePill.setToggleState (true, juce::dontSendNotification);
    footer.referencePill.onClick();
    const auto referenced = KitTest::render (scope);
    EXPECT_TRUE (KitTest::pixelIs (referenced, static_cast<int> (plot.getX()) + 5, y, juce::Colour (spectrum.getReferencePrimaryColour()), 40));
}
