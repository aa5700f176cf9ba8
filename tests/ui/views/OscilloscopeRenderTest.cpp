#include "ScopeTestSupport.h"

#include "ui/kit/HintManager.h"
#include "ui/kit/PixelScale.h"
#include "ui/kit/RepaintAreas.h"
#include "ui/views/ScopeBackground.h"

using namespace ScopeTest;
using KitTest::mouseAt;

namespace
{
    struct OscilloscopeRender : ScopeFixture
    {
        juce::Rectangle<float> plot() const    { return view->getPlotBounds(); }

        /** Fills the whole 24000-frame window once from position 0, so position p holds frame p. */
        void fillWindow (const juce::AudioBuffer<float>& buffer)
        {
            feedAll (buffer, 4000);
            ASSERT_EQ (view->getWritePosition(), 0);
            ASSERT_EQ (view->getDrawnExtent(), 24000);
        }

        /** The device pixel of a window frame's column and a height in the plot, at a scale. */
        juce::Point<int> pixelOf (int frame, float y, float scale) const
        {
            const auto visible = ScopeGeometry::visibleFrames (view->getWindowFrames(), view->getZoom().visibleStart(), view->getZoom().getZoom());
            const int width = juce::roundToInt (plot().getWidth() * scale);
            const int column = ScopeTraceColumns::columnsOf (frame, frame + 1, visible, width).getStart();
            return { juce::roundToInt (plot().getX() * scale) + column, static_cast<int> (y * scale) };
        }

        ScopeGeometry::Lane lane (bool secondary = false) const
        {
            return ScopeGeometry::laneOf (secondary, view->isSplitView(), plot().getY(), plot().getHeight());
        }

        /** The first trace-image column with ink at the given image row. */
        int firstInkedColumn (int row) const
        {
            const auto& image = view->getTraceImage();

            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, row).getAlpha() > 128)
                    return x;

            return -1;
        }

        void wheel (float x, float y, float deltaX, float deltaY)
        {
            juce::MouseWheelDetails details {};
            details.deltaX = deltaX;
            details.deltaY = deltaY;
            view->mouseWheelMove (mouseAt (*view, { x, y }), details);
        }

        /** Whether the trace shows at the point: a pixel of the column or the one left of it (a
            path's vertex lies on the border between the two), within a pixel up or down, looks
            like the colour rather than the background.
        */
        bool inkNear (const juce::Image& image, juce::Point<int> p, juce::Colour colour) const
        {
            for (int x = p.x - 1; x <= p.x; ++x)
                for (int y = p.y - 1; y <= p.y + 1; ++y)
                    if (const auto c = image.getPixelAt (x, y); looksLike (c, colour, 60)
                        && KitTest::channelDistance (c, colour) < KitTest::channelDistance (c, background()))
                        return true;

            return false;
        }

        /** The scroll bar's colours over a ground: the track, and the thumb over it. */
        static juce::Colour trackColour (juce::Colour ground)
        {
            return ground.overlaidWith (juce::Colour (ThemePalette::border).withAlpha ((juce::uint8) 0x80).withAlpha ((juce::uint8) 0x59));
        }

        static juce::Colour thumbColour (juce::Colour ground)
        {
            return trackColour (ground).overlaidWith (juce::Colour (ThemePalette::textMuted).withAlpha (0.6f));
        }

        /** The thumb as the view's geometry places it now. */
        juce::Rectangle<float> thumb() const
        {
            const auto track = ScopeGeometry::scrollTrack (plot(), view->getZoom().getZoom());
            return track.has_value() ? ScopeGeometry::scrollThumb (*track, view->getZoom().getZoom(), view->getZoom().visibleStart())
                                     : juce::Rectangle<float>();
        }

        /** Whether the picture shows the thumb's colour at a point of the scroll bar, over the
            plot as it shows just above the bar (the write head's shade reaches down to the bar).
        */
        bool thumbDrawnAt (const juce::Image& image, float x) const
        {
            const auto ground = image.getPixelAt (static_cast<int> (x), static_cast<int> (thumb().getY()) - 2);
            return KitTest::pixelIs (image, static_cast<int> (x), static_cast<int> (thumb().getCentreY()), thumbColour (ground), 3);
        }

        /** A press, a drag to the side and a release, starting at a point of the view. */
        void drag (juce::Point<float> from, float dx)
        {
            view->mouseDown (mouseAt (*view, from));
            view->mouseDrag (mouseAt (*view, from.translated (dx, 0.0f)));
            view->mouseUp (mouseAt (*view, from.translated (dx, 0.0f)));
        }

        juce::Colour primary() const    { return juce::Colour (ThemePalette::accentGreen); }
        juce::Colour secondary() const  { return juce::Colour (ThemePalette::accentYellow); }
        juce::Colour background() const { return juce::Colour (ThemePalette::background); }
    };
}

TEST_F (OscilloscopeRender, ASineCrossesZeroWhereItMustAtEveryScale)
{
    view->setChannelMode (1);
    view->setSecondaryVisible (false);
    fillWindow (stereo (24000, sine (100.0, 0.8f), silence()));

    // 100 Hz at 48 kHz: zero every 240 frames, peaks 120 frames after each rising crossing.
    for (const float scale : { 1.0f, 2.0f })
    {
        SCOPED_TRACE (scale);
        const auto image = renderAt (*view, scale);
        EXPECT_EQ (view->getTraceImage().getWidth(), juce::roundToInt (plot().getWidth() * scale));

        const auto centre = lane().centre;
        const auto peak = ScopeGeometry::sampleToY (0.8f, lane(), view->getVerticalScale());

        for (int k = 1; k < 99; k += 7)
        {
            const auto crossing = pixelOf (k * 240, centre, scale);
            EXPECT_TRUE (inkNear (image, crossing, primary())) << "crossing " << k;

            const auto top = pixelOf (120 + 480 * (k / 2), peak, scale);
            const auto middle = pixelOf (120 + 480 * (k / 2), centre, scale);
            EXPECT_TRUE (inkNear (image, top, primary())) << "peak " << k;
            EXPECT_FALSE (looksLike (image.getPixelAt (middle.x, middle.y), primary(), 60)) << "peak " << k;
        }
    }
}

TEST_F (OscilloscopeRender, SplitChannelsStayInTheirLanes)
{
    view->setChannelMode (1);
    view->setSplitView (true);
    view->setVerticalScale (5.0f); // far beyond the lanes: drawn at their edges
    fillWindow (stereo (24000, sine (300.0, 0.9f), sine (450.0, 0.9f)));

    for (const bool secondaryShown : { false, true })
    {
        view->setPrimaryVisible (! secondaryShown);
        view->setSecondaryVisible (secondaryShown);
        renderAt (*view);

        const auto& image = view->getTraceImage();
        const int w = image.getWidth(), h = image.getHeight();
        const auto laneInImage = ScopeGeometry::laneOf (secondaryShown, true, 0.0f, static_cast<float> (h));
        const int laneTop = static_cast<int> (laneInImage.centre - laneInImage.halfHeight);
        const int laneBottom = static_cast<int> (laneInImage.centre + laneInImage.halfHeight);
        const auto none = juce::Colours::transparentBlack;

        SCOPED_TRACE (secondaryShown ? "secondary" : "primary");
        EXPECT_TRUE (KitTest::hasInk (image, { 0, laneTop, w, 1 }, none));
        EXPECT_TRUE (KitTest::hasInk (image, { 0, laneBottom - 1, w, 1 }, none));

        const auto otherLane = secondaryShown ? juce::Rectangle<int> (0, 0, w, laneTop - 1)
                                              : juce::Rectangle<int> (0, laneBottom + 2, w, h - laneBottom - 2);
        EXPECT_FALSE (KitTest::hasInk (image, otherLane, none));
    }
}

TEST_F (OscilloscopeRender, ZoomAndPanMoveTheTraceAsTheMouseSays)
{
    view->setChannelMode (1);
    view->setSecondaryVisible (false);
    fillWindow (stereo (24000, [] (int i) { return i == 9000 ? 1.0f : 0.0f; }, silence()));
    renderAt (*view);

    const auto& image = view->getTraceImage();
    const int spikeRow = static_cast<int> (ScopeGeometry::sampleToY (0.9f, ScopeGeometry::laneOf (false, false, 0.0f, static_cast<float> (image.getHeight())), view->getVerticalScale()));
    const int before = firstInkedColumn (spikeRow);
    ASSERT_GE (before, 0);
    EXPECT_NEAR (before, pixelOf (9000, 0.0f, 1.0f).x - plot().getX(), 1.0);

    // A wheel step over the spike zooms about it: zoom 1 x (1 + 2 x 0.5), the spike stays put.
    const float mouseX = plot().getX() + static_cast<float> (before);
    wheel (mouseX, plot().getCentreY(), 0.0f, 0.5f);
    const float a = static_cast<float> (before) / plot().getWidth();
    EXPECT_FLOAT_EQ (view->getZoom().getZoom(), 2.0f);
    EXPECT_FLOAT_EQ (view->getZoom().getScrollOffset(), a - a / 2.0f);
    renderAt (*view);
    EXPECT_NEAR (firstInkedColumn (spikeRow), before, 2.0);

    // Dragging the plot 100 px to the left drags the content with it.
    view->mouseDown (mouseAt (*view, { mouseX, plot().getCentreY() }));
    view->mouseDrag (mouseAt (*view, { mouseX - 100.0f, plot().getCentreY() }));
    view->mouseUp (mouseAt (*view, { mouseX - 100.0f, plot().getCentreY() }));
    EXPECT_NEAR (view->getZoom().getScrollOffset(), a - a / 2.0f + 100.0f / plot().getWidth() / 2.0f, 1.0e-5);
    renderAt (*view);
    EXPECT_NEAR (firstInkedColumn (spikeRow), before - 100, 2.0);
}

TEST_F (OscilloscopeRender, OnlyTheColumnsOfNewSamplesAreRedrawn)
{
    const auto signal = stereo (40000, sine (220.0, 0.7f), sine (330.0, 0.5f));
    feed (signal, 0, 5000);
    feed (signal, 5000, 10000);
    renderAt (*view);
    ASSERT_EQ (view->getWritePosition(), 10000);

    const auto before = view->getTraceImage().createCopy();
    const int countBefore = view->getRedrawnColumns();
    feed (signal, 10000, 10512);
    renderAt (*view);

    const auto& after = view->getTraceImage();
    const auto visible = ScopeGeometry::visibleFrames (view->getWindowFrames(), 0.0f, 1.0f);
    const auto columns = ScopeTraceColumns::columnsOf (10000, 10512, visible, after.getWidth());
    const float framesPerColumn = 24000.0f / static_cast<float> (after.getWidth());

    EXPECT_EQ (view->getRedrawnColumns() - countBefore, columns.getLength());
    EXPECT_LE (columns.getLength(), static_cast<int> (512.0f / framesPerColumn) + 2);

    int changedInside = 0, changedOutside = 0;

    for (int y = 0; y < after.getHeight(); ++y)
        for (int x = 0; x < after.getWidth(); ++x)
            if (after.getPixelAt (x, y) != before.getPixelAt (x, y))
                ++(columns.contains (x) ? changedInside : changedOutside);

    EXPECT_GT (changedInside, 0);
    EXPECT_EQ (changedOutside, 0);
}

TEST_F (OscilloscopeRender, TheWriteHeadShowsWhereTheSweepWrites)
{
    view->setSecondaryVisible (false);
    feed (stereo (5000, silence(), silence()), 0, 5000);
    const auto image = renderAt (*view);

    const float x = std::trunc (5000.0f / 24000.0f * plot().getWidth());
    const int headX = static_cast<int> (plot().getX() + x);
    const int probeY = static_cast<int> (plot().getY() + plot().getHeight() * 0.1f);
    EXPECT_TRUE (KitTest::pixelIs (image, headX, probeY, KitTest::over (background(), 0xffffffff, 0xcc), 2));

    // On the light theme's white ground the head is drawn in the text colour instead.
    useTheme (ThemePalette::light);
    view->applyThemeColours();
    const auto light = renderAt (*view);
    EXPECT_TRUE (KitTest::pixelIs (light, headX, probeY, KitTest::over (background(), ThemePalette::text, 0xcc), 2));
    useTheme (ThemePalette::balanced);
    view->applyThemeColours();

    // Just ahead of the head the fading band darkens the old trace; behind it the trace is plain.
    const int centreY = static_cast<int> (lane().centre);
    EXPECT_TRUE (KitTest::pixelIs (image, headX - 3, centreY, primary(), 40));
    EXPECT_GT (KitTest::channelDistance (image.getPixelAt (headX + 2, centreY), primary()), 60);

    // At position 0 there is no head.
    feedAll (stereo (19000, silence(), silence()));
    ASSERT_EQ (view->getWritePosition(), 0);
    const auto wrapped = renderAt (*view);
    EXPECT_FALSE (looksLike (wrapped.getPixelAt (static_cast<int> (plot().getX()), probeY), juce::Colours::white, 60));
}

TEST_F (OscilloscopeRender, SpectralColouringPaintsALowAndAHighToneInTheirHues)
{
    view->setChannelMode (1);
    view->setSecondaryVisible (false);
    view->setSpectralColoring (true);
    feedAll (stereo (12000, sine (150.0, 0.6f), silence()), 4000);
    feedAll (stereo (12000, sine (7000.0, 0.6f), silence()), 4000);
    renderAt (*view);

    const auto& image = view->getTraceImage();
    const auto visible = ScopeGeometry::visibleFrames (24000, 0.0f, 1.0f);

    for (const auto& [frame, frequency] : { std::pair { 6000, 150.0 }, std::pair { 18000, 7000.0 } })
    {
        const int column = ScopeTraceColumns::columnsOf (frame, frame + 1, visible, image.getWidth()).getStart();
        auto pixel = juce::Colours::transparentBlack;

        for (int y = 0; y < image.getHeight() && pixel.getAlpha() < 255; ++y)
            pixel = image.getPixelAt (column, y);

        EXPECT_EQ (pixel.getAlpha(), 255) << frequency;
        EXPECT_NEAR (pixel.getHue(), SpectralCentroidTracker::hueOf (frequency), 0.03f) << frequency;
    }
}

TEST_F (OscilloscopeRender, TheLaterTraceInTheOrderIsDrawnOnTop)
{
    view->setChannelMode (3); // Mono sum: the two traces coincide
    fillWindow (stereo (24000, sine (100.0, 0.8f), sine (100.0, 0.8f)));

    struct Case
    {
        std::vector<int> order;
        juce::Colour expected;
    };

    const Case cases[] = {
        { { 0, 1, 2 }, primary().overlaidWith (secondary().withMultipliedAlpha (0.7f)) },
        { { 0, 2, 1 }, primary() },
    };

    for (const auto& c : cases)
    {
        view->setTraceOrder (c.order);
        const auto image = renderAt (*view);
        const auto p = pixelOf (240, lane().centre, 1.0f);
        EXPECT_TRUE (looksLike (image.getPixelAt (p.x, p.y), c.expected, 12)) << c.order[1];
    }

    // While the sidechain is the main input the reference pair is used.
    view->setSidechainAsMain (true);
    view->setTraceOrder ({ 0, 2, 1 });
    const auto image = renderAt (*view);
    const auto p = pixelOf (240, lane().centre, 1.0f);
    EXPECT_TRUE (looksLike (image.getPixelAt (p.x, p.y), juce::Colour (ThemePalette::accentBlue), 12));
}

TEST_F (OscilloscopeRender, ClipLinesMarkFullScaleOnlyInTheSharedLaneBelowScaleOne)
{
    feed (stereo (100, silence(), silence()), 0, 100);
    view->setVerticalScale (0.6f); // a full-scale sample then lies on no grid line
    const float x = plot().getX() + plot().getWidth() * 3.0f / 64.0f; // between two minor time lines, past the write head's band
    const float fullScaleY = plot().getCentreY() - plot().getHeight() / 2.0f * 0.6f;
    const auto clipColour = KitTest::over (background(), ThemePalette::accentOlive, 0xbf);

    auto image = renderAt (*view);
    EXPECT_TRUE (KitTest::pixelIs (image, static_cast<int> (x), static_cast<int> (fullScaleY), clipColour, 2));

    view->setSplitView (true);
    image = renderAt (*view);
    EXPECT_FALSE (KitTest::pixelIs (image, static_cast<int> (x), static_cast<int> (fullScaleY), clipColour, 8));

    view->setSplitView (false);
    view->setVerticalScale (1.0f);
    image = renderAt (*view);
    EXPECT_FALSE (KitTest::pixelIs (image, static_cast<int> (x), static_cast<int> (fullScaleY), clipColour, 8));
}

TEST (ScopeBackground, LabelsReadTheAmplitudeAtTheScaleAndTheTimeInTheWindow)
{
    struct Amplitude
    {
        float v, scale;
        const char* text;
    };

    for (const auto& c : { Amplitude { 1.0f, 5.0f, "0.20" }, Amplitude { 0.5f, 5.0f, "0.10" }, Amplitude { 0.0f, 5.0f, "0" },
                           Amplitude { -0.5f, 5.0f, "-0.10" }, Amplitude { -1.0f, 5.0f, "-0.20" }, Amplitude { 1.0f, 0.75f, "1.33" } })
        EXPECT_EQ (ScopeBackground::amplitudeLabel (c.v, c.scale), c.text);

    // 16 s at zoom 1: every second of the eight major lines is labelled.
    juce::StringArray labels;
    for (int j = 0; j <= 8; j += ScopeBackground::timeLabelStep (1.0f))
        labels.add (ScopeBackground::timeLabel (j * 2000.0));

    EXPECT_EQ (labels.joinIntoString (" "), "0ms 4.0s 8.0s 12.0s 16.0s");
    EXPECT_EQ (ScopeBackground::timeLabel (125.0), "125ms");
    EXPECT_EQ (ScopeBackground::timeLabel (62.5), "62ms");
    EXPECT_EQ (ScopeBackground::timeLabelStep (1.5f), 1);
    EXPECT_EQ (ScopeBackground::timeLabelStep (32.0f), 1);
}

TEST_F (OscilloscopeRender, WheelZoomsAboutTheMouseWithinItsLimits)
{
    const float y = plot().getCentreY();
    const float x = plot().getX() + plot().getWidth() * 0.25f;

    // At zoom 1 the horizontal wheel, presses and drags do nothing.
    wheel (x, y, 0.5f, 0.0f);
    view->mouseDown (mouseAt (*view, { x, y }));
    view->mouseDrag (mouseAt (*view, { x + 50.0f, y }));
    view->mouseUp (mouseAt (*view, { x + 50.0f, y }));
    EXPECT_EQ (view->getZoom().getZoom(), 1.0f);
    EXPECT_EQ (view->getZoom().getScrollOffset(), 0.0f);

    wheel (x, y, 0.0f, 0.1f);
    EXPECT_FLOAT_EQ (view->getZoom().getZoom(), 1.2f);
    EXPECT_FLOAT_EQ (view->getZoom().getScrollOffset(), 0.25f - 0.25f / 1.2f);

    // Outside the plot the wheel does nothing.
    wheel (5.0f, y, 0.0f, 0.5f);
    EXPECT_FLOAT_EQ (view->getZoom().getZoom(), 1.2f);

    for (int i = 0; i < 20; ++i)
    {
        wheel (plot().getRight() - 1.0f, y, 0.0f, 0.5f);
        EXPECT_LE (view->getZoom().getZoom(), 32.0f);
        EXPECT_LE (view->getZoom().getScrollOffset(), view->getZoom().maxOffset());
    }

    EXPECT_FLOAT_EQ (view->getZoom().getZoom(), 32.0f);

    // Zooming out all the way brings the whole window back.
    for (int i = 0; i < 20; ++i)
        wheel (x, y, 0.0f, -0.4f);

    EXPECT_FLOAT_EQ (view->getZoom().getZoom(), 1.0f);
    EXPECT_FLOAT_EQ (view->getZoom().visibleStart(), 0.0f);
}

TEST_F (OscilloscopeRender, TheScrollBarFollowsAndMovesTheVisiblePart)
{
    feed (stereo (100, silence(), silence()), 0, 100);
    EXPECT_FALSE (ScopeGeometry::scrollTrack (plot(), view->getZoom().getZoom()).has_value());

    wheel (plot().getRight() - 1.0f, plot().getCentreY(), 0.0f, 0.5f); // zoom 2 at the right end
    ASSERT_FLOAT_EQ (view->getZoom().getZoom(), 2.0f);
    const auto track = *ScopeGeometry::scrollTrack (plot(), 2.0f);
    EXPECT_GT (thumb().getX(), track.getCentreX() - 1.0f);

    // The thumb is drawn in the muted label colour over the track.
    EXPECT_TRUE (thumbDrawnAt (renderAt (*view), thumb().getCentreX()));

    // A click on the track left of the thumb moves the visible part towards the start.
    const float before = view->getZoom().getScrollOffset();
    const auto press = mouseAt (*view, { track.getX() + 20.0f, track.getCentreY() });
    view->mouseDown (press);
    view->mouseUp (press);
    EXPECT_LT (view->getZoom().getScrollOffset(), before);

    // Half the track at zoom 2, placed along the free length by the scroll position.
    EXPECT_EQ (ScopeGeometry::scrollThumb ({ 10, 0, 800, 6 }, 2.0f, 0.25f), juce::Rectangle<float> (210, 0, 400, 6));
    EXPECT_FLOAT_EQ (ScopeGeometry::scrollThumb ({ 0, 0, 100, 6 }, 32.0f, 0.0f).getWidth(), 16.0f);
}

TEST_F (OscilloscopeRender, AtTheLargestZoomANarrowViewDrawsAThumbOfSixteenPixels)
{
    makeView (300, 200); // a track of 236 px: 1/32 of it would be 7 px
    feed (stereo (100, silence(), silence()), 0, 100);
    for (int i = 0; i < 20; ++i)
        wheel (plot().getRight() - 1.0f, plot().getCentreY(), 0.0f, 0.5f);
    ASSERT_FLOAT_EQ (view->getZoom().getZoom(), 32.0f);

    // Scrolled to the end, the thumb ends at the track's end and starts 16 px before it.
    const auto image = renderAt (*view);
    const auto trackEnd = ScopeGeometry::scrollTrack (plot(), 32.0f)->getRight();
    EXPECT_TRUE (thumbDrawnAt (image, trackEnd - 2.0f));
    EXPECT_TRUE (thumbDrawnAt (image, trackEnd - 14.0f));
    EXPECT_FALSE (thumbDrawnAt (image, trackEnd - 20.0f));
}

TEST_F (OscilloscopeRender, DraggingTheThumbScrollsByItsShareOfTheFreeLength)
{
    feed (stereo (100, silence(), silence()), 0, 100);
    wheel (plot().getRight() - 1.0f, plot().getCentreY(), 0.0f, 0.5f); // zoom 2, near the end
    ASSERT_FLOAT_EQ (view->getZoom().getZoom(), 2.0f);
    const auto track = *ScopeGeometry::scrollTrack (plot(), 2.0f);
    const float freeLength = track.getWidth() - thumb().getWidth();
    const float start = view->getZoom().getScrollOffset();
    ASSERT_GT (start, 0.45f);

    // A quarter of the free length to the left: a quarter of the largest offset (0.5) back.
    const float moved = std::round (freeLength / 4.0f);
    drag (thumb().getCentre(), -moved);
    EXPECT_NEAR (view->getZoom().getScrollOffset(), start - 0.5f * moved / freeLength, 1.0e-5f);

    const auto image = renderAt (*view);
    EXPECT_TRUE (thumbDrawnAt (image, thumb().getCentreX()));
    EXPECT_FALSE (thumbDrawnAt (image, track.getRight() - 4.0f)) << "the thumb left the end of the track";

    // Past the track's start, the visible part stops at the window's start; a drag in the plot
    // after the release pans instead.
    drag (thumb().getCentre(), -track.getWidth());
    EXPECT_EQ (view->getZoom().getScrollOffset(), 0.0f);
    const float pan = std::round (plot().getWidth() / 4.0f);
    drag ({ plot().getCentreX(), plot().getCentreY() }, -pan);
    EXPECT_FLOAT_EQ (view->getZoom().getScrollOffset(), pan / plot().getWidth() / 2.0f);
}

TEST_F (OscilloscopeRender, ZoomAndScrollSurviveAResize)
{
    feed (stereo (100, silence(), silence()), 0, 100);
    wheel (plot().getX() + 1.0f, plot().getCentreY(), 0.0f, 0.5f); // zoom 2 at the start
    drag (thumb().getCentre(), (ScopeGeometry::scrollTrack (plot(), 2.0f)->getWidth() - thumb().getWidth()) / 2.0f);
    const auto zoomBefore = view->getZoom().getZoom();
    const auto offsetBefore = view->getZoom().getScrollOffset();
    ASSERT_GT (offsetBefore, 0.0f);

    for (const auto& [width, height] : { std::pair (600, 300), std::pair (1200, 500) })
    {
        view->setSize (width, height);
        EXPECT_EQ (view->getZoom().getZoom(), zoomBefore);
        EXPECT_EQ (view->getZoom().getScrollOffset(), offsetBefore);

        // The thumb is drawn where the new track puts that position.
        const auto image = renderAt (*view);
        EXPECT_TRUE (thumbDrawnAt (image, thumb().getCentreX())) << width;
        EXPECT_TRUE (thumbDrawnAt (image, thumb().getX() + 3.0f)) << width;
        EXPECT_TRUE (thumbDrawnAt (image, thumb().getRight() - 3.0f)) << width;
    }
}

TEST_F (OscilloscopeRender, HoverShowsItsHintUntilTheMouseLeaves)
{
    HintManager hints;
    view->setHintManager (&hints);

    view->mouseEnter (mouseAt (*view, { 100.0f, 100.0f }));
    EXPECT_EQ (hints.getCurrentHint().keys, "KEY | SCROLL");
    EXPECT_EQ (hints.getCurrentHint().text, "X: Split  |  Wheel: Zoom");

    view->mouseExit (mouseAt (*view, { 100.0f, 100.0f }));
    EXPECT_TRUE (hints.getCurrentHint().keys.isEmpty());
}

// The trace image follows the scale the view is painted at, whatever set that scale first: here
// the UI scale changes while the view is hidden and the host prepares again at the same rate
// (which renders the background at the new scale) before the view is shown and painted.
TEST_F (OscilloscopeRender, TheTraceImageFollowsTheUiScaleSetWhileTheViewWasHidden)
{
    feedAll (stereo (24000, sine (440.0, 0.5f), sine (440.0, 0.5f)));
    const auto plotPixels = [this] (float scale)
    {
        return PixelScale::imageBounds (juce::roundToInt (plot().getWidth()), juce::roundToInt (plot().getHeight()), scale);
    };

    renderAt (*view);
    ASSERT_EQ (view->getTraceImage().getWidth(), plotPixels (1.0f).getWidth());

    juce::Component ui;
    ui.setSize (view->getWidth() * 2, view->getHeight() * 2);
    view->setVisible (false);
    view->setTopLeftPosition (0, 0);
    ui.addChildComponent (*view);

    for (const auto scale : { 2.0f, 1.5f, 1.0f })
    {
        view->setVisible (false);
        view->setTransform (juce::AffineTransform::scale (scale));
        view->setSampleRate (sampleRate);
        view->timerCallback();
        view->setVisible (true);
        KitTest::render (ui);

        ASSERT_FLOAT_EQ (PixelScale::of (*view), scale);
        EXPECT_EQ (view->getTraceImage().getWidth(), plotPixels (scale).getWidth()) << scale;
        EXPECT_EQ (view->getTraceImage().getHeight(), plotPixels (scale).getHeight()) << scale;
    }

    ui.removeChildComponent (view.get());
}

// A tick repaints what it changed and no more: the columns of its new frames, the write head where
// it was and where it is, and what a host loop's end cleared. A screen that takes only the
// repainted areas of each tick's paint shows, tick after tick, what a paint of the whole view shows.
namespace
{
    struct ScopeRepaintRun
    {
        const char* name;
        float scale;
        bool hostPlays;       // a one-beat loop under a bar at 120 BPM, after a free-running sweep
        bool spectral;
        int ticks;
    };
}

TEST_F (OscilloscopeRender, ATickRepaintsOnlyWhatItChanged)
{
    constexpr int tickFrames = 768; // a 16 ms tick at 48 kHz
    const ScopeRepaintRun runs[] {
        { "free running through a wrap", 1.0f, false, false, 40 },
        { "free running through a wrap, spectral, at scale 2", 2.0f, false, true, 40 },
        { "a host loop shorter than the window, at scale 2", 2.0f, true, false, 70 },
    };

    for (const auto& run : runs)
    {
        makeView();
        view->setSpectralColoring (run.spectral);

        if (run.hostPlays)
            view->setTimeDivision (4);

        const auto signal = stereo (200000, sine (220.0, 0.7f), sine (330.0, 0.5f));
        int frame = 0;
        const auto tick = [&] (bool playing)
        {
            // The loop starts at beat 0; a beat is 24000 frames.
            const double ppq = std::fmod ((frame + tickFrames) / 24000.0, 1.0);
            feed (signal, frame, frame + tickFrames, { ppq, playing, playing ? 1.0 : 0.0 });
            frame += tickFrames;
        };

        // Most of a sweep, painted whole.
        const int windowFrames = static_cast<int> (view->getWindowLengthMs() * sampleRate / 1000.0);
        while (frame + tickFrames < windowFrames * 3 / 4)
            tick (false);

        juce::Component screenHost;
        screenHost.setSize (juce::roundToInt (static_cast<float> (view->getWidth()) * run.scale),
                            juce::roundToInt (static_cast<float> (view->getHeight()) * run.scale));
        view->setTransform (juce::AffineTransform::scale (run.scale));
        screenHost.addAndMakeVisible (*view);
        auto* spy = new RepaintAreas (*view);
        view->setCachedComponentImage (spy);

        auto screen = KitTest::render (screenHost);
        const auto plotArea = plot().getWidth() * plot().getHeight();

        for (int t = 0; t < run.ticks; ++t)
        {
            spy->areas.clear();
            tick (run.hostPlays);

            // The first tick locked to the host clears the window past the loop's end.
            const bool clearsPastTheLoop = run.hostPlays && t == 0;
            float repainted = 0.0f;

            for (const auto& area : spy->areas)
            {
                repainted += static_cast<float> (area.getWidth() * area.getHeight());
                juce::Graphics g (screen);
                g.reduceClipRegion ((area.toFloat() * run.scale).getSmallestIntegerContainer());
                screenHost.paintEntireComponent (g, true);
            }

            if (! clearsPastTheLoop)
            {
                EXPECT_LT (repainted / plotArea, 0.1f) << run.name << ", tick " << t;
            }

            const auto whole = KitTest::render (screenHost);
            int differing = 0;

            for (int y = 0; y < whole.getHeight(); ++y)
                for (int x = 0; x < whole.getWidth(); ++x)
                    differing += whole.getPixelAt (x, y) != screen.getPixelAt (x, y) ? 1 : 0;

            ASSERT_EQ (differing, 0) << run.name << ", tick " << t;
        }

        EXPECT_LT (view->getWritePosition(), windowFrames / 2) << run.name << ": the sweep came round";
        view->setCachedComponentImage (nullptr);
        screenHost.removeChildComponent (view.get());
        view->setTransform ({});
    }
}
