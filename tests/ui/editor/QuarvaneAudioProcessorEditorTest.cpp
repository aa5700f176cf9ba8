/*
 * Tests the plug-in editor through EditorFixture. The areas covered are opening with stored
 * values, clamping and saving the size and side column, UI scale, the bars' layout, divider drags,
 * overlays with their deferred deletion, the hint bar's analyser pills, settings shared by two
 * editors, and views resting while out of sight. Tests write stored values before open() and read
 * them back after editor.reset() closes the editor. The last test needs an X server connection: it
 * plays a tone and dispatches messages until a condition holds or the 30-second guard runs out.
 */
#include "EditorTestSupport.h"

#include "processor/ParameterIds.h"
#include "support/ForeignXWindows.h"
#include "support/WaitUntil.h"
#include "ui/editor/AnalyserSettingChoices.h"

#include <functional>
#include <map>

using namespace EditorTest;
using namespace KitTest;

namespace
{
    struct EditorFirstStart : EditorFixture {};

    /** A panel that counts its deletions. */
    struct CountedPanel : juce::Component
    {
        explicit CountedPanel (int& deletionsToCount) : deletions (deletionsToCount) {}
        ~CountedPanel() override { ++deletions; }
        // A reference to the caller's counter, so that counter must outlive every panel that
        // counts into it.
        int& deletions;
    };

    /** A placement for the overlay host's own cases: a 360 x 300 box in the middle of the area. */
    juce::Rectangle<int> middlePlacement (juce::Rectangle<int> area)
    {
        // For a content area of 1100 by 600 at the origin, this gives 370, 150, 360, 300.
        return { area.getX() + area.getWidth() / 2 - 180, area.getY() + area.getHeight() / 2 - 150, 360, 300 };
    }
}

TEST_F (EditorFirstStart, OpensAtTheDefaultSizeThemeAndHint)
{
    // Theme 0 is set before opening, yet the opened editor reports theme 2.
    setTheme (0);
    auto& e = open();

    EXPECT_EQ (e.getWidth(), 1100);
    EXPECT_EQ (e.getHeight(), 600);
    EXPECT_EQ (ThemePalette::themeIndex, 2);
    EXPECT_EQ (e.getViewMode(), ViewMode::Spectrum);
    EXPECT_FALSE (e.getPanelDivider().isVisible()) << "no side column";
    EXPECT_EQ (e.getHintBar().getKeys(), "HOVER");
    EXPECT_EQ (e.getHintBar().getText(), "To see tooltips");
    EXPECT_EQ (e.getContentRoot().getComponentID(), "quarvane.contentRoot");
    EXPECT_EQ (&e.getLookAndFeel(), &lookAndFeel->lookAndFeel);
}

TEST_F (EditorFixture, StoredValuesAreClampedWhenRead)
{
    struct Case
    {
        const char* width;
        const char* height;
        const char* panelWidth;
        int expectedWidth, expectedHeight, expectedPanelWidth;
    };

    // Oversized values clamp to 2200 by 1200 with a panel of 320. Undersized or negative ones
    // clamp to 1100 by 600 with 160. In-range values pass unchanged. The stored theme 5 always
    // comes back as theme 2.
    for (const auto& c : { Case { "5000", "5000", "500", 2200, 1200, 320 }, Case { "10", "-3", "10", 1100, 600, 160 },
                           Case { "1500", "900", "250", 1500, 900, 250 } })
    {
        SCOPED_TRACE (c.width);
        home.writeStoredValues ({ { "uiTheme", "5" }, { "editorWidth", c.width }, { "editorHeight", c.height },
                                  { "meteringPanelW", c.panelWidth } });
        auto& e = open();
        EXPECT_EQ (ThemePalette::themeIndex, 2);
        EXPECT_EQ (e.getWidth(), c.expectedWidth);
        EXPECT_EQ (e.getHeight(), c.expectedHeight);
        EXPECT_EQ (e.getSideColumnWidth(), c.expectedPanelWidth);
        // Closing here lets the next case's open() read its stored values afresh.
        editor.reset();
    }
}

TEST_F (EditorFixture, ClosingStoresTheUnscaledSizeAndSideColumn)
{
    // Both side panels are stored as visible to show that closing resolves the conflict.
    home.writeStoredValues ({ { "uiScale", "1.5" }, { "meteringVisible", "1" }, { "lufsVisible", "1" } });
    auto& e = open();
    e.setSize (1800, 1050);
    editor.reset();

    // The window closed at 1800 by 1050 with scale 1.5, which is stored as 1800 / 1.5 = 1200 and
    // 1050 / 1.5 = 700.
    EXPECT_EQ (home.readStoredValue ("editorWidth"), "1200");
    EXPECT_EQ (home.readStoredValue ("editorHeight"), "700");
    EXPECT_EQ (home.readStoredValue ("meteringPanelW"), "180");
    EXPECT_EQ (home.readStoredValue ("meteringVisible"), "1");
    EXPECT_EQ (home.readStoredValue ("lufsVisible"), "0") << "the two side panels never open together";
}

TEST_F (EditorFixture, UiScaleKeepsTheUnscaledSizeAndLimits)
{
    home.writeStoredValues ({ { "uiScale", "1.5" } });
    auto& e = open();

    // The default 1100 by 600 content times 1.5. The limits below follow the same way: minimum
    // 1650 by 900, maximum 2200 times 1.5 = 3300.
    EXPECT_EQ (e.getWidth(), 1650);
    EXPECT_EQ (e.getHeight(), 900);
    auto* limits = e.getConstrainer();
    ASSERT_NE (limits, nullptr);
    EXPECT_EQ (limits->getMinimumWidth(), 1650);
    EXPECT_EQ (limits->getMinimumHeight(), 900);
    EXPECT_EQ (limits->getMaximumWidth(), 3300);
    EXPECT_EQ (limits->getMaximumHeight(), 1800);

    // The content keeps its unscaled size whatever the scale.
    for (const auto scale : { 1.0f, 0.5f, 2.0f })
    {
        SCOPED_TRACE (scale);
        // At scale 0.5 the window becomes 550 by 300, while the content root keeps 1100 by 600 and
        // gets a 0.5 scale transform.
        e.setUiScale (scale);
        EXPECT_EQ (e.getWidth(), juce::roundToInt (1100 * scale));
        EXPECT_EQ (e.getHeight(), juce::roundToInt (600 * scale));
        EXPECT_EQ (e.getContentRoot().getBounds(), juce::Rectangle<int> (0, 0, 1100, 600));
        EXPECT_EQ (e.getContentRoot().getTransform(), juce::AffineTransform::scale (scale));
        EXPECT_EQ (limits->getMaximumWidth(), juce::roundToInt (2200 * scale));
    }
}

TEST (EditorUiScaleOnScreen, TheScaleIsTheLargestOfferedOneWhoseSmallestWindowFitsTheRoom)
{
    struct Case { int roomWidth, roomHeight; float chosen, applied; };
    const Case cases[] {
        { 1920, 1080, 2.0f, 1.5f },  { 1918, 1051, 2.0f, 1.5f },  { 1024, 768, 1.0f, 0.75f },
        { 1024, 743, 1.25f, 0.75f }, { 800, 600, 1.0f, 0.5f },    { 1440, 900, 1.3f, 1.3f },
        { 1650, 900, 1.5f, 1.5f },   { 1649, 900, 1.5f, 1.25f },  { 4480, 2560, 2.0f, 2.0f },
        { 300, 200, 1.0f, 0.5f },    { 0, 0, 2.0f, 2.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.roomWidth) + " x " + juce::String (c.roomHeight) + " at " + juce::String (c.chosen));
        // Case 1649 by 900 at 1.5: the smallest window at 1.5 is 1650 by 900, one pixel too wide,
        // so the result drops to 1.25. With a 0 by 0 room the chosen scale is kept. With 300 by
        // 200, 0.5 comes back although 550 by 300 does not fit, so 0.5 is the floor.
        EXPECT_FLOAT_EQ (QuarvaneAudioProcessorEditor::largestScaleWithin ({ c.roomWidth, c.roomHeight }, c.chosen), c.applied);
    }
}

TEST_F (EditorFixture, LayoutKeepsTheBarsAtTheirPlacesAtEverySize)
{
    auto& e = open();
    auto& root = e.getContentRoot();
    using namespace EditorLayout;

    for (const auto size : { juce::Point<int> (1100, 600), juce::Point<int> (2200, 1200), juce::Point<int> (1517, 811) })
    {
        SCOPED_TRACE (size.toString());
        e.setSize (size.x, size.y);

        // The hint bar spans the full width at the bottom. The footer sits above it, inset by
        // margin, and the header sits at the top. The spectrum fills what is left between them.
        EXPECT_EQ (boundsIn (root, e.getHintBar()), juce::Rectangle<int> (0, size.y - hintBarHeight, size.x, hintBarHeight));
        EXPECT_EQ (boundsIn (root, e.getFooterBar()),
                   juce::Rectangle<int> (margin, size.y - hintBarHeight - footerHeight, size.x - 2 * margin, footerHeight));
        EXPECT_TRUE (e.getFooterBar().isVisible());
        EXPECT_EQ (boundsIn (root, e.getHeaderBar()), juce::Rectangle<int> (margin, 0, size.x - 2 * margin, headerHeight));
        EXPECT_EQ (boundsIn (root, e.getSpectrum()),
                   juce::Rectangle<int> (margin, headerHeight, size.x - 2 * margin, size.y - hintBarHeight - footerHeight - headerHeight));
    }

    // The spectrum's own FS toggle fills the content with the view.
    e.getSpectrum().onFullscreenToggled (true);
    EXPECT_TRUE (e.isFullscreen());
    EXPECT_FALSE (e.getFooterBar().isVisible());
    EXPECT_TRUE (e.getHintBar().isVisible());
    EXPECT_EQ (boundsIn (root, e.getHintBar()).getBottom(), root.getHeight());
    // In fullscreen the spectrum drops its margins and takes everything above the hint bar.
    EXPECT_EQ (boundsIn (root, e.getSpectrum()), juce::Rectangle<int> (0, 0, root.getWidth(), root.getHeight() - hintBarHeight));

    e.setFullscreen (false);
    EXPECT_TRUE (e.getFooterBar().isVisible());
}

TEST_F (EditorFixture, DividerDragCountsFromTheWidthAtThePress)
{
    home.writeStoredValues ({ { "uiScale", "1.5" }, { "meteringPanelW", "200" } });
    auto& e = open();
    auto& divider = e.getPanelDivider();

    // Thirty one-pixel steps to the left on screen at scale 1.5 are 20 content pixels (rounding
    // each step would make them 30).
    const auto atScreenStep = [&divider] (int step) { return mouseAt (divider, { 2.0f - static_cast<float> (step) / 1.5f, 10.0f }); };
    // The editor also gets the press, so the drag is counted from the column width at that moment
    // rather than adding up rounded steps.
    divider.mouseDown (atScreenStep (0));
    e.mouseDown (atScreenStep (0));

    for (int step = 1; step <= 30; ++step)
        divider.mouseDrag (atScreenStep (step));

    // Dragging left widens the column: 200 + 20 = 220.
    EXPECT_EQ (e.getSideColumnWidth(), 220);

    for (int step = 31; step <= 300; ++step)
        divider.mouseDrag (atScreenStep (step));

    EXPECT_EQ (e.getSideColumnWidth(), 320) << "the width never leaves 160 .. 320";
}

TEST_F (EditorFixture, ClosingSwitchesBothAuditionStagesOff)
{
    // The processor is prepared before both audition stages are switched on, so closing has real
    // filter stages to turn off.
    processor.setRateAndBufferSizeDetails (48000.0, 512);
    processor.prepareToPlay (48000.0, 512);
    processor.setAuditionBandPass (true, 1000.0f, 10.0f);
    processor.setAuditionFilter (true, 1000.0f, 10.0f, false);

    open();
    editor.reset();

    // At the defaults the chain hands a 100 Hz tone through untouched once no stage filters it.
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    float worst = 0.0f;

    for (int block = 0; block < 20; ++block)
    {
        for (int i = 0; i < 512; ++i)
            for (int channel = 0; channel < 2; ++channel)
                buffer.setSample (channel, i, 0.5f * std::sin (juce::MathConstants<float>::twoPi * 100.0f * static_cast<float> (block * 512 + i) / 48000.0f));

        juce::AudioBuffer<float> input;
        // A copy of the input is kept because processBlock overwrites the buffer in place.
        input.makeCopyOf (buffer);
        processor.processBlock (buffer, midi);

        // The first ten blocks are left out of the comparison so that filter state can settle
        // first.
        if (block >= 10)
            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < 512; ++i)
                    worst = juce::jmax (worst, std::abs (buffer.getSample (channel, i) - input.getSample (channel, i)));
    }

    EXPECT_LT (worst, 1.0e-4f);
}

TEST_F (EditorFixture, TimerPollsTheSidechainAndTakesUpOutputEnables)
{
    auto& e = open();
    auto& footer = e.getFooterBar();
    // The main-from-sidechain choice is set while no sidechain is active, and the next tick must
    // clear it.
    processor.sidechainAsMain.store (true);

    e.timerCallback();
    EXPECT_FALSE (footer.referencePill.isEnabled()) << "no sidechain is present";
    EXPECT_FALSE (processor.sidechainAsMain.load());

    processor.sidechainActive.store (true);
    e.timerCallback();
    EXPECT_TRUE (footer.referencePill.isEnabled());
    EXPECT_TRUE (footer.ghostPill.isEnabled());

    // After outputPrimaryEnable is set to 0, the next tick must show the primary pill's zone as
    // off.
    processor.parameters.getParameter (ParameterIds::outputPrimaryEnable)->setValueNotifyingHost (0.0f);
    e.timerCallback();
    EXPECT_FALSE (footer.primaryPill.zoneOn);
}

TEST_F (EditorFixture, ClosedPanelsGoLaterAndOnlyWhileStillInTheirSlot)
{
    auto& e = open();
    auto& overlays = e.getOverlays();
    int deletions = 0;
    std::unique_ptr<CountedPanel> about, preferences;

    // Arguments are the owning slot, the new panel, the backdrop's click handler and the placement
    // function.
    auto& first = overlays.open (about, std::make_unique<CountedPanel> (deletions), [] {}, middlePlacement);
    EXPECT_TRUE (first.isVisible());
    EXPECT_EQ (first.getBounds(), middlePlacement (e.getContentRoot().getLocalBounds()));
    auto* firstBackdrop = overlays.getBackdrop();
    ASSERT_NE (firstBackdrop, nullptr);
    EXPECT_EQ (firstBackdrop->getBounds(), e.getContentRoot().getLocalBounds());

    // Closing hides at once and deletes on a later message.
    overlays.close (about);
    EXPECT_FALSE (about->isVisible());
    EXPECT_FALSE (firstBackdrop->isVisible());
    EXPECT_EQ (deletions, 0);
    // This runs the deletion posted by close, which empties the slot and removes the backdrop.
    runPostedMessages();
    EXPECT_EQ (about, nullptr);
    EXPECT_EQ (overlays.getBackdrop(), nullptr);
    EXPECT_EQ (deletions, 1);

    // A panel opened before the posted deletion ran keeps its new backdrop, and a new panel in
    // the closed panel's slot stays even at a recycled address.
    overlays.open (about, std::make_unique<CountedPanel> (deletions), [] {}, middlePlacement);
    overlays.close (about);
    overlays.open (preferences, std::make_unique<CountedPanel> (deletions), [] {}, middlePlacement);
    auto* newBackdrop = overlays.getBackdrop();
    // Assigning the slot deletes the closed panel at once, which makes the count 2. The posted
    // deletion then finds another panel in the slot and leaves it alone.
    about = std::make_unique<CountedPanel> (deletions); // replaces the closed panel at once
    EXPECT_EQ (deletions, 2);
    runPostedMessages();
    EXPECT_NE (about, nullptr);
    EXPECT_NE (preferences, nullptr);
    EXPECT_EQ (overlays.getBackdrop(), newBackdrop);
    EXPECT_EQ (deletions, 2);

    // A deletion still pending when the editor closes finds no editor.
    overlays.close (preferences);
    // A deletion is queued while the editor is still open.
    overlays.deleteLater (about);
    editor.reset();
    runPostedMessages();
    // After the editor is gone, the pending deletions do nothing. The panels stay owned by the
    // test's pointers and are freed when those pointers go out of scope.
    EXPECT_NE (preferences, nullptr);
    EXPECT_NE (about, nullptr);
}

TEST_F (EditorFixture, TheAboutPanelOpensCentredAndStaysCentredThroughResizes)
{
    auto& e = open();
    e.getPanels().toggleAbout();
    auto* about = e.getPanels().getAboutPanel();
    ASSERT_NE (about, nullptr);

    // 360 x 324 in the middle of the 1100 x 600 content.
    EXPECT_EQ (e.getContentRoot().getLocalBounds(), juce::Rectangle<int> (0, 0, 1100, 600));
    // (1100 - 360) / 2 = 370 and (600 - 324) / 2 = 138.
    EXPECT_EQ (about->getBounds(), juce::Rectangle<int> (370, 138, 360, 324));

    // The odd size of 1101 by 601 checks that re-centring follows withCentre's rounding.
    for (const auto& [width, height] : { std::pair (1500, 900), std::pair (1101, 601) })
    {
        e.setSize (width, height);
        const auto content = e.getContentRoot().getLocalBounds();
        EXPECT_EQ (about->getBounds(), juce::Rectangle<int> (360, 324).withCentre (content.getCentre())) << width;
    }
}

TEST_F (EditorFixture, BackdropClickReachesItsHandler)
{
    auto& e = open();
    std::unique_ptr<juce::Component> panel;
    int clicks = 0;

    e.getOverlays().open (panel, std::make_unique<juce::Component>(), [&clicks] { ++clicks; }, middlePlacement);
    auto* backdrop = e.getOverlays().getBackdrop();
    backdrop->mouseDown (mouseAt (*backdrop, { 5.0f, 5.0f }));
    EXPECT_EQ (clicks, 1);

    // The test owns the panel and releases it here, before the fixture closes the editor.
    panel.reset();
}

TEST_F (EditorFixture, AnalyserPillsShowTheStoredSettingsAndStoreEachChoice)
{
    // Order 11 shows "2048", and decay 0.9 is no item, so it shows the fallback "Med".
    home.writeStoredValues ({ { "fftOrder", "11" }, { "curveDecay", "0.9" } });
    auto& e = open();
    auto& bar = e.getHintBar();

    EXPECT_EQ (bar.fftPill.getSelectedText(), "2048");
    EXPECT_EQ (bar.decayPill.getSelectedText(), "Med");

    // Index 4 is order 12, as index 0 is order 8; the choice reaches the spectrum and is stored as
    // "12".
    bar.fftPill.onChange (4);
    EXPECT_EQ (e.getSpectrum().getFftOrder(), 12);
    EXPECT_EQ (home.readStoredValue ("fftOrder"), "12");

    // Only the Spectrum view has the pills.
    e.getFooterBar().setViewAvailable (ViewMode::Waterfall, true);
    e.setViewMode (ViewMode::Waterfall);
    EXPECT_FALSE (bar.fftPill.isVisible());
    EXPECT_EQ (bar.getTextArea().getRight(), bar.getWidth() - 12);
}

TEST_F (EditorFixture, AnalyserPillsTakeTheAccentOfTheStoredTheme)
{
    // The palette holds another theme while the bars are built; the stored one is read after.
    for (const auto theme : themes)
    {
        SCOPED_TRACE (theme);
        // The palette holds a different theme while the editor builds its bars.
        useTheme (theme == 0 ? 1 : 0);
        home.writeStoredValues ({ { "uiTheme", juce::String (theme) } });
        auto& pill = open().getHintBar().fftPill;
        ASSERT_EQ (ThemePalette::themeIndex, theme);

        const auto fill = juce::Colour (ThemePalette::buttonFill);
        // The pill is rendered on its own fill colour, so only the accent stands out as ink.
        const auto image = render (pill, 2.0f, fill);
        EXPECT_LE (channelDistance (inkIn (image, image.getBounds(), fill), juce::Colour (ThemePalette::controlBlue)), 12);
        editor.reset();
    }
}

// Two instances of the plug-in in one host process, each with its editor open, share the user
// settings: a change the person makes in one never erases one made in the other, both land in
// the file, and each editor shows the other's.
namespace
{
    struct EditorSharedSettings : EditorFixture
    {
        QuarvaneAudioProcessor otherProcessor;
        // Built with the fixture, so this editor is open before the first editor is opened by a
        // test.
        std::unique_ptr<QuarvaneAudioProcessorEditor> otherEditor { dynamic_cast<QuarvaneAudioProcessorEditor*> (otherProcessor.createEditor()) };

        ~EditorSharedSettings() override
        {
            // Closes the second editor in the destructor body, which runs before the base
            // fixture's teardown.
            otherEditor.reset();
        }

        /** An item chosen from one of the hint bar's menus. */
        static void chooseInSharedSettings (DropdownPill& pill, int index)
        {
            // Does what a user's choice does: the pill shows the item, then the handler stores it.
            pill.setSelectedIndex (index);
            pill.onChange (index);
        }

        /** A guideline added on the "Guidelines" page and saved. */
        static void addGuideline (QuarvaneAudioProcessorEditor& e)
        {
            auto& spectrum = e.getSpectrum();
            // Raising the count to five adds line index 4, which then gets a slope and label.
            // store() saves the shared settings.
            spectrum.setLineCount (5);
            spectrum.setLineSlope (4, -1.5f);
            spectrum.setLineLabel (4, "Added");
            spectrum.getSharedSettings().store();
        }

        // Slope item 2, which the case expects to be stored and shown as 3.0.
        static void chooseSlope (QuarvaneAudioProcessorEditor& e)  { chooseInSharedSettings (e.getHintBar().slopePill, 2); }
    };
}

TEST_F (EditorSharedSettings, ChangesInTwoEditorsAreBothStoredAndShownInBoth)
{
    struct Case
    {
        const char* what;
        void (*changeInFirst) (QuarvaneAudioProcessorEditor&);
        std::map<juce::String, double> storedByFirst;
        bool (*shownInSecond) (QuarvaneAudioProcessorEditor&);
        int decayChosenInSecond;
    };

    const Case cases[] = {
        { "slope", &EditorSharedSettings::chooseSlope, { { "slopeDb", 3.0 } },
          [] (QuarvaneAudioProcessorEditor& e) { return e.getSpectrum().getSlope() == 3.0f && e.getHintBar().slopePill.getSelectedIndex() == 2; }, 0 },
        { "guideline", &EditorSharedSettings::addGuideline, { { "refLineCount", 5.0 }, { "refLine4Slope", -1.5 } },
          [] (QuarvaneAudioProcessorEditor& e) { return e.getSpectrum().getLineCount() == 5 && e.getSpectrum().getLineLabel (4) == "Added"; }, 3 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        open();
        ASSERT_NE (otherEditor, nullptr);

        // The first editor changes its setting; then the second, which opened before that
        // change, changes the decay.
        c.changeInFirst (*editor);
        // The second editor, opened before the change, must already show it.
        EXPECT_TRUE (c.shownInSecond (*otherEditor));
        chooseInSharedSettings (otherEditor->getHintBar().decayPill, c.decayChosenInSecond);
        // The decay value that the pill index stands for, read from the same table the pills use.
        const auto decay = AnalyserSettingChoices::curveDecays[(size_t) c.decayChosenInSecond];

        for (const auto& [key, value] : c.storedByFirst)
            EXPECT_EQ (home.readStoredValue (key).value_or ("absent").getDoubleValue(), value) << key;

        EXPECT_NEAR (home.readStoredValue ("curveDecay").value_or ("absent").getDoubleValue(), decay, 1.0e-6) << "the second editor's change";
        EXPECT_EQ (editor->getSpectrum().getCurveDecay(), decay);
        EXPECT_EQ (editor->getHintBar().decayPill.getSelectedIndex(), c.decayChosenInSecond);

        // The next opening of either shows both.
        editor.reset();
        otherEditor.reset();
        otherEditor.reset (dynamic_cast<QuarvaneAudioProcessorEditor*> (otherProcessor.createEditor()));
        EXPECT_TRUE (c.shownInSecond (*otherEditor));
        EXPECT_EQ (otherEditor->getSpectrum().getCurveDecay(), decay);
    }
}

//==============================================================================
// The views work only while they can be seen: an editor that is hidden, minimised or covered by
// another window analyses and paints nothing, and takes up at once when it shows again.

namespace
{
    // Upper bound in milliseconds for each wait, so that a broken condition fails rather than
    // hangs.
    constexpr int hangGuardMs = 30000;

    /** A way to take the editor's window out of sight and to bring it back. */
    struct Concealment
    {
        const char* name;
        std::function<void (QuarvaneAudioProcessorEditor&, ForeignXWindows&)> hide, show;
    };

    void* windowOf (juce::Component& c)
    {
        // Needs a peer, so it only works once the editor is on the desktop, which OwnWindow
        // arranges.
        return c.getPeer()->getNativeHandle();
    }

    // Three ways out of sight: a foreign window covering the screen, setVisible, and unmapping the
    // native window.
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

    // Parallel to viewsOf: the same order, indexed alike.
    const char* const viewNames[] { "spectrum", "oscilloscope", "waterfall", "stereo panel", "loudness panel" };

    std::vector<AudioVisualizerBase*> viewsOf (QuarvaneAudioProcessorEditor& e)
    {
        return { &e.getSpectrum(), &e.getOscilloscopeView(), &e.getWaterfallView(),
                 &e.getStereoMeteringPanel(), &e.getLufsMeterPanel() };
    }

    // A snapshot of each view's work counters, for comparing before and after.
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

        // Declared before window, so X errors stay tolerated until the destructor body's
        // removeFromDesktop has run.
        const ScopedXErrorTolerance xErrors;
        juce::Component& window;
    };

    using EditorViewsRest = EditorFixture;
}

TEST_F (EditorViewsRest, AViewOutOfSightDoesNoWorkAndTakesUpAtOnceWhenSeenAgain)
{
    ForeignXWindows x;
    ASSERT_TRUE (x.isConnected());
    // Shows the loudness panel in the side column; the stereo panel cannot share it.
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
        // Each round plays two blocks of tone, then dispatches messages for 5 ms.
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
        // Resting is awaited first, since hiding may take a few dispatches to take effect.
        ASSERT_TRUE (TestSupport::waitUntil ([&] { return spectrum.isResting() && loudness.isResting(); },
                                             hangGuardMs, playAndDispatch));

        // Out of sight nothing is analysed or painted: not on the timer, not on a tick by hand.
        const auto before = workOf (views);

        // Besides the timer, each view is ticked by hand, and even that must do nothing.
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
            // The views must also have stopped their timers.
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
