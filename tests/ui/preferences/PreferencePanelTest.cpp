/*
 * Checks a preferences panel built on a real processor and analyser over a temporary user home.
 * The layout test derives every pill and page rectangle from the panel's own width and height. The
 * other tests switch tabs, call save, cancel and resetAll with and without owner callbacks,
 * restyle on a theme change and inspect rendered images. Owner callbacks write into calls or
 * themeChanges, so each test can later compare what was called and in what order. Each test makes
 * its own panel with makePanel, so no panel state passes from one test to the next.
 */
#include "ui/preferences/PreferencePanel.h"

#include "processor/QuarvaneAudioProcessor.h"
#include "services/TemporaryUserHome.h"
#include "ui/kit/KitTestSupport.h"
#include "ui/kit/ThemePalette.h"
#include "ui/preferences/SpectrumTab.h"
#include "ui/preferences/SystemTab.h"
#include "ui/views/SpectrumAnalyzer.h"

using namespace KitTest;

namespace
{
    /** A panel on a real analyser and processor, over a fresh user home. */
    struct PreferencePanelTest : KitFixture
    {
        // Declared before the processor and analyser, so it is built before them and destroyed
        // after them.
        TemporaryUserHome home;
        QuarvaneAudioProcessor processor;
        SpectrumAnalyzer spectrum;
        // Names appended by the owner callbacks in the order they ran, compared afterwards as one
        // list.
        juce::StringArray calls;
        int themeChanges = 0;

        std::unique_ptr<PreferencePanel> makePanel()
        {
            // The same analyser fills both analyser arguments and the fourth argument is null; the
            // closing lambda is the owner's theme handler, counted in themeChanges.
            return std::make_unique<PreferencePanel> (&spectrum, processor.parameters, &spectrum, nullptr,
                                                      [this] { ++themeChanges; });
        }

        static void clickAndWait (juce::Button& button)
        {
            const auto before = button.getToggleState();
            // triggerClick reaches the button through the message loop, so the toggle is polled
            // until it flips rather than read at once.
            button.triggerClick();
            ASSERT_TRUE (runUntil ([&] { return button.getToggleState() != before; }));
        }
    };

    // Index i is the text of tab pill i and of the page with the same index, so 0 is the Analyzer
    // page and 4 the System page.
    const char* const tabNames[] { "Analyzer", "Traces", "Guidelines", "Display", "System", "Keys" };
}

TEST_F (PreferencePanelTest, LaysOutTabsPagesAndButtonsFromItsOwnSize)
{
    auto panel = makePanel();

    for (const auto& [w, h] : { std::pair (520, 550), std::pair (700, 600) })
    {
        panel->setSize (w, h);
        // At 520 wide the row is 496 and each tab 82; at 700 the row is 676 and each tab 112,
        // since 676 / 6 rounds down.
        const auto rowWidth = w - 24, tabWidth = rowWidth / 6;

        for (int i = 0; i < 6; ++i)
        {
            auto& pill = panel->getTabPill (i);
            EXPECT_EQ (pill.getButtonText(), tabNames[i]);
            // The sixth pill takes what the integer division left over: 496 - 5 * 82 = 86 at 520
            // wide, and 676 - 5 * 112 = 116 at 700.
            EXPECT_EQ (pill.getBounds(), juce::Rectangle<int> (8 + i * tabWidth, 42, i < 5 ? tabWidth : rowWidth - 5 * tabWidth, 28))
                << tabNames[i] << " at " << w << " x " << h;
            // Every page shares one rectangle below the tabs, from y 78 to 8 above the bottom, so
            // a page is 464 high at 550.
            EXPECT_EQ (panel->getPage (i).getBounds(), juce::Rectangle<int> (8, 78, rowWidth, h - 86));
        }

        EXPECT_EQ (panel->getSavePill().getBounds(), juce::Rectangle<int> (128, h - 38, 74, 30));
        EXPECT_EQ (panel->getCancelPill().getBounds(), juce::Rectangle<int> (206, h - 38, 74, 30));
        // Save and Cancel are 74 wide with 4 between them; Reset starts at 284 and ends at 8 +
        // rowWidth, so at 520 it is 220 wide and ends at 504, like the pages.
        EXPECT_EQ (panel->getResetPill().getBounds(), juce::Rectangle<int> (284, h - 38, rowWidth - 276, 30));
    }

    // The editor's size: pills of 82 (the last 86), pages of 496 x 464, "Reset" 220 wide.
    panel->setSize (PreferencePanel::defaultWidth, PreferencePanel::defaultHeight);
    // Pages of 496 x 464 mean a panel of 520 x 550, the first case above, so these widths repeat
    // its numbers.
    EXPECT_EQ (panel->getTabPill (0).getWidth(), 82);
    EXPECT_EQ (panel->getTabPill (5).getWidth(), 86);
    EXPECT_EQ (panel->getPage (0).getBounds().getWidth(), 496);
    EXPECT_EQ (panel->getPage (0).getBounds().getHeight(), 464);
    EXPECT_EQ (panel->getResetPill().getWidth(), 220);

    panel->setSize (300, 550);
    // At 300 the row is 276 wide, exactly the 276 that Save, Cancel and their gaps take up before
    // Reset.
    EXPECT_EQ (panel->getResetPill().getWidth(), 0) << "300 or fewer pixels leave Reset no width";
    panel->setSize (20, 60);
    // At 20 wide the row would be -4, and at 60 high the page would be -26; both are expected as
    // 0, never negative.
    EXPECT_EQ (panel->getTabPill (5).getWidth(), 0) << "narrower than 24 leaves the tab row none";
    EXPECT_EQ (panel->getPage (0).getHeight(), 0);
}

TEST_F (PreferencePanelTest, TabPillsShowOnePageAtATimeAndPagesKeepTheirEdits)
{
    const ScopedXErrorTolerance xErrors;
    auto panel = makePanel();
    auto& analyzer = dynamic_cast<SpectrumTab&> (panel->getPage (0));

    EXPECT_EQ (panel->getCurrentPage(), 0);
    EXPECT_TRUE (panel->getTabPill (0).getToggleState());

    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (panel->getPage (i).isVisible(), i == 0);

    // Edited on page 0 before that page is hidden, to show later that the edit survives the tab
    // switch and had already reached the analyser.
    analyzer.simplifyToggle.setToggleState (true, juce::sendNotificationSync);

    clickAndWait (panel->getTabPill (4));
    EXPECT_EQ (panel->getCurrentPage(), 4);
    EXPECT_FALSE (panel->getTabPill (0).getToggleState()) << "the pills are one radio group";

    for (int i = 0; i < 6; ++i)
        EXPECT_EQ (panel->getPage (i).isVisible(), i == 4);

    clickAndWait (panel->getTabPill (0));
    EXPECT_TRUE (analyzer.simplifyToggle.getToggleState());
    // The toggle changed the analyser directly, with no Save in between.
    EXPECT_TRUE (spectrum.getCurveSimplify());
}

TEST_F (PreferencePanelTest, SaveCancelAndResetCallTheOwnerInTheirOrder)
{
    auto panel = makePanel();
    auto& simplify = dynamic_cast<SpectrumTab&> (panel->getPage (0)).simplifyToggle;

    // Without an owner's callbacks, each button still does its own work and calls nothing.
    simplify.setToggleState (true, juce::sendNotificationSync);
    EXPECT_NO_THROW (panel->cancel());
    EXPECT_FALSE (simplify.getToggleState()) << "Cancel put the page back";
    simplify.setToggleState (true, juce::sendNotificationSync);
    EXPECT_NO_THROW (panel->resetAll());
    EXPECT_FALSE (simplify.getToggleState()) << "Reset gave the page its defaults";
    EXPECT_NO_THROW (panel->save());

    panel->onSaved = [this] { calls.add ("saved"); };
    panel->onClose = [this] { calls.add ("close"); };
    // Save reports only onSaved, while Cancel and Reset each report onClose, giving saved, close,
    // close.
    panel->save();
    panel->cancel();
    panel->resetAll();
    EXPECT_EQ (calls, juce::StringArray ({ "saved", "close", "close" }));
}

TEST_F (PreferencePanelTest, PagesCallWhateverTheOwnerPutInTheCallbackByTheTimeOfTheCall)
{
    auto panel = makePanel();
    auto& system = dynamic_cast<SystemTab&> (panel->getPage (4));
    system.highDpiCombo.setSelectedId (1, juce::sendNotificationSync);   // no handler yet

    // Assigned after the panel was built; the page calls whatever onHighDpiChanged holds at the
    // moment it fires, so the earlier choice went unrecorded.
    panel->onHighDpiChanged = [this] (bool on) { calls.add (on ? "high-dpi on" : "high-dpi off"); };
    system.highDpiCombo.setSelectedId (2, juce::sendNotificationSync);
    panel->resetAll();
    // The second entry comes from resetAll, whose default for the high-DPI choice is on.
    EXPECT_EQ (calls, juce::StringArray ({ "high-dpi on", "high-dpi on" }));
}

TEST_F (PreferencePanelTest, ThemeChangeRunsTheOwnersHandlerThenRestylesEveryPage)
{
    auto panel = makePanel();
    useTheme (1);
    panel->themeChanged();
    // The owner's handler runs exactly once before the page colours are checked against the new
    // palette.
    EXPECT_EQ (themeChanges, 1);

    auto& analyzer = dynamic_cast<SpectrumTab&> (panel->getPage (0));
    EXPECT_EQ (analyzer.scaleCombo.findColour (juce::ComboBox::textColourId), juce::Colour (ThemePalette::text));
    EXPECT_EQ (analyzer.minDbSlider.findColour (juce::Slider::textBoxBackgroundColourId), juce::Colour (ThemePalette::surface));
    auto& system = dynamic_cast<SystemTab&> (panel->getPage (4));
    EXPECT_EQ (system.analyticsCombo.findColour (juce::ComboBox::backgroundColourId), juce::Colour (ThemePalette::surface));
}

TEST_F (PreferencePanelTest, PaintsItsSurfaceAndCentresTheTitle)
{
    for (const auto theme : themes)
    {
        useTheme (theme);
        auto panel = makePanel();
        const auto image = render (*panel);
        const juce::Colour surface (ThemePalette::surface);

        // The margin right of the pages is bare surface; the title's ink is the translucent text.
        EXPECT_TRUE (pixelIs (image, panel->getWidth() - 6, panel->getHeight() / 2, surface)) << theme;
        // The title strip is the top 30 pixels; its ink must fall inside an 80-pixel band around
        // the middle.
        const auto title = juce::Rectangle<int> (0, 0, panel->getWidth(), 30);
        const auto titleInk = juce::Rectangle<int> (panel->getWidth() / 2 - 40, 0, 80, 30);
        // The ink colour read from the strip must be within 24 of translucent text laid over the
        // surface.
        EXPECT_LE (channelDistance (inkIn (image, title, surface), surface.overlaidWith (juce::Colour (ThemePalette::textTranslucent))), 24) << theme;
        EXPECT_TRUE (hasInk (image, titleInk, surface)) << theme;
        // Nothing is drawn from the left edge to 60 pixels left of centre, a stretch that a
        // left-aligned title would cover.
        EXPECT_FALSE (hasInk (image, title.withWidth (panel->getWidth() / 2 - 60), surface)) << "centred, " << theme;
    }
}

TEST_F (PreferencePanelTest, WritesPicturesOfItsPagesInEveryTheme)
{
    const auto folder = galleryFolder ("preferences-gallery");
    // The images go into a folder made for the gallery, and the test stops if that folder cannot
    // be created.
    ASSERT_TRUE (folder.createDirectory());

    // A user's own range and a linear axis, so the page shows more than the factory values.
    spectrum.setDbRange (-72.0f, 6.0f);
    spectrum.setFrequencyRange (25.0f, 16000.0f);
    spectrum.setFrequencyScale (1);
    spectrum.setInterpolation (true);

    for (const auto theme : themes)
    {
        useTheme (theme);
        auto panel = makePanel();

        for (const auto& [page, name] : { std::pair (0, "analyzer"), std::pair (4, "system"), std::pair (5, "keys") })
        {
            // showTab makes the page visible so that render draws it.
            panel->showTab (page);

            for (const auto scale : { 1.0f, 2.0f })
            {
                // Each page is drawn at scale 1 and scale 2, giving an -x1 and an -x2 file per
                // page and theme.
                const auto image = render (*panel, scale);
                ASSERT_TRUE (writePng (image, folder.getChildFile (juce::String ("preferences-") + name + "-"
                                                                   + themeNames[(size_t) theme] + "-x"
                                                                   + juce::String ((int) scale) + ".png")));

                // Every section box of the page is drawn: its top edge in the outline colour.
                const auto& shown = panel->getPage (page);

                for (const auto& box : shown.getSectionBoxes())
                {
                    // Section boxes are in page coordinates; getLocalPoint moves the middle of a
                    // box's top edge into panel coordinates, and the point is then scaled to the
                    // image.
                    const auto edge = panel->getLocalPoint (&shown, juce::Point<int> (box.getCentreX(), box.getY()));
                    EXPECT_TRUE (pixelIs (image, juce::roundToInt ((float) edge.x * scale), juce::roundToInt ((float) edge.y * scale),
                                          juce::Colour (ThemePalette::outline), 40)) << name << " " << theme;
                }
            }
        }
    }
}
