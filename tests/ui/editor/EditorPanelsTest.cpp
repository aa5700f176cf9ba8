/*
 * Tests EditorPanels first inside a bare pair of components with a real processor, hint manager
 * and overlay host, then inside the full editor through the header's callbacks. Panels open over a
 * backdrop from the overlay host, and opening one hides the open one at once. A closed panel or
 * game is deleted only when queued messages run, which settle() drives for 30 ms. Bounds checks
 * rely on the 1100 × 600 size set in the fixture.
 */
#include "ui/editor/EditorPanels.h"

#include "processor/ParameterIds.h"
#include "processor/QuarvaneAudioProcessor.h"
#include "ui/kit/HintManager.h"
#include "ui/editor/EditorTestSupport.h"
#include "ui/kit/KitTestSupport.h"

using namespace KitTest;

namespace
{
    /** An editor stand-in: a content component with the overlay host and the panels. */
    struct EditorPanelsTest : KitFixture
    {
        // Members are built in declaration order, so editor and content exist before overlays and
        // panels take references to them.
        QuarvaneAudioProcessor processor;
        HintManager hints;
        juce::Component editor, content;
        // The layout callback lays the overlays out over content's current bounds.
        OverlayHost overlays { editor, content, [this] { overlays.layout (content.getLocalBounds()); } };
        EditorPanels panels { editor, content, overlays, processor, hints };

        EditorPanelsTest()
        {
            // These sizes are set after the panels are built, so every bounds check sees 1100 ×
            // 600.
            editor.setSize (1100, 600);
            content.setBounds (editor.getLocalBounds());
            editor.addAndMakeVisible (content);
        }

        // Runs queued messages for 30 ms so that deferred deletions take place.
        static void settle() { juce::MessageManager::getInstance()->runDispatchLoopUntil (30); }
    };
}

TEST_F (EditorPanelsTest, PanelsTakeTheirPlacesAndCloseEachOther)
{
    panels.toggleCalibration();
    auto* calibration = panels.getCalibrationPanel();
    ASSERT_NE (calibration, nullptr);
    // The panel is 520 wide and sits 8 px from the right edge: 1100 − 520 − 8 = 572, with its top
    // at 36.
    EXPECT_EQ (calibration->getBounds(), juce::Rectangle<int> (1100 - 528, 36, 520, 380));
    ASSERT_NE (overlays.getBackdrop(), nullptr);
    EXPECT_TRUE (overlays.getBackdrop()->isVisible());

    panels.toggleAbout();
    EXPECT_FALSE (calibration->isVisible()) << "opening the about panel closes calibration at once";
    auto* about = panels.getAboutPanel();
    ASSERT_NE (about, nullptr);
    EXPECT_EQ (about->getBounds().getCentre(), content.getLocalBounds().getCentre());

    settle();
    EXPECT_EQ (panels.getCalibrationPanel(), nullptr) << "the closed panel is deleted later";
    EXPECT_EQ (panels.getAboutPanel(), about);
    EXPECT_TRUE (overlays.getBackdrop()->isVisible()) << "the new backdrop stays";

    about->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    EXPECT_FALSE (about->isVisible());
    settle();
    EXPECT_EQ (panels.getAboutPanel(), nullptr);
    EXPECT_EQ (overlays.getBackdrop(), nullptr);
}

TEST_F (EditorPanelsTest, ToggleEscapeAndBackdropCloseCalibrationAndTheSignalKeepsRunning)
{
    // The test signal is switched on first, so the last check can show that closing calibration
    // leaves it on.
    processor.parameters.getParameter (ParameterIds::testSignalEnable)->setValueNotifyingHost (1.0f);

    panels.toggleCalibration();
    // The first toggle opens the panel and the second closes it.
    panels.toggleCalibration();
    settle();
    EXPECT_EQ (panels.getCalibrationPanel(), nullptr);

    panels.toggleCalibration();
    EXPECT_TRUE (panels.closeOpenPanel());
    // closeOpenPanel returns true only when a panel was open to close.
    EXPECT_FALSE (panels.closeOpenPanel()) << "already closed";
    settle();

    panels.toggleCalibration();
    // (5, 5) is on the backdrop, well left of the panel at x 572.
    click (*overlays.getBackdrop(), { 5.0f, 5.0f });
    settle();
    EXPECT_EQ (panels.getCalibrationPanel(), nullptr);
    EXPECT_EQ (processor.parameters.getRawParameterValue (ParameterIds::testSignalEnable)->load(), 1.0f);
}

TEST_F (EditorPanelsTest, GameCoversTheContentAndIsDeletedOnTheNextMessage)
{
    panels.toggleGameOverlay();
    auto* game = panels.getGameOverlay();
    ASSERT_NE (game, nullptr);
    EXPECT_EQ (game->getBounds(), content.getLocalBounds());
    EXPECT_EQ (content.getChildren().getLast(), game) << "on top";

    panels.toggleGameOverlay();
    panels.toggleGameOverlay();
    // A toggle while the deletion is pending neither builds a new game nor cancels the pending
    // deletion.
    EXPECT_EQ (panels.getGameOverlay(), game) << "no new game while the deletion is pending";
    settle();
    EXPECT_EQ (panels.getGameOverlay(), nullptr);

    panels.toggleGameOverlay();
    panels.getGameOverlay()->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    settle();
    EXPECT_EQ (panels.getGameOverlay(), nullptr) << "Escape in the game closes it";
}

TEST_F (EditorPanelsTest, PerformanceReadoutTogglesInItsCorner)
{
    auto& readout = panels.getPerformanceDisplay();
    overlays.layout (content.getLocalBounds());
    EXPECT_FALSE (readout.isVisible());
    // The readout's place comes from the layout call above, whether or not it is shown.
    EXPECT_EQ (readout.getBounds(), juce::Rectangle<int> (2, 2, 210, 178));

    panels.togglePerformanceDisplay();
    EXPECT_TRUE (readout.isVisible());
    EXPECT_TRUE (panels.isPerformanceVisible());
    panels.togglePerformanceDisplay();
    EXPECT_FALSE (readout.isVisible());
}

namespace
{
    // Runs the same panels inside a full editor built by EditorFixture.
    struct EditorPanelsWiring : EditorTest::EditorFixture {};
}

TEST_F (EditorPanelsWiring, HeaderOpensAboutCalibrationAndTheGameAndEscapeClosesCalibration)
{
    auto& window = open();
    auto& header = window.getHeaderBar();
    auto& panels = window.getPanels();

    header.onAbout();
    ASSERT_NE (panels.getAboutPanel(), nullptr);
    EXPECT_EQ (panels.getAboutPanel()->getParentComponent(), &window.getContentRoot());
    EXPECT_EQ (panels.getAboutPanel()->getBounds().getCentre(), window.getContentRoot().getLocalBounds().getCentre());

    header.onCalibration();
    ASSERT_NE (panels.getCalibrationPanel(), nullptr);
    EXPECT_FALSE (panels.getAboutPanel()->isVisible());
    EXPECT_TRUE (window.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (panels.getCalibrationPanel()->isVisible());
    EXPECT_FALSE (window.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey))) << "nothing left to close";

    header.onGameRequested();
    ASSERT_NE (panels.getGameOverlay(), nullptr);
    // In the editor, the game covers the content root from the header's bottom down.
    EXPECT_EQ (panels.getGameOverlay()->getBounds(), window.getContentRoot().getLocalBounds().withTop (header.getBottom()))
        << "the header stays uncovered";
    header.onGameRequested();
    // The second request closes the game. After messages run, none of the three panels remains.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
    EXPECT_EQ (panels.getGameOverlay(), nullptr);
    EXPECT_EQ (panels.getCalibrationPanel(), nullptr);
    EXPECT_EQ (panels.getAboutPanel(), nullptr);
}
