/*
 * Opens, closes and toggles the editor's overlay panels through the overlay host. Each toggle of
 * the preference, calibration or about panel first cancels or closes the other two, and each panel
 * closes through its own onClose, which asks the host to close its slot. An open preference panel
 * is cancelled instead, so that its pages restore their values. The game is added to the content
 * root, placed by the host and deleted later, while the performance readout is a member child that
 * is added hidden and only toggled.
 */
#include "ui/editor/EditorPanels.h"

#include "processor/QuarvaneAudioProcessor.h"

namespace
{
    /** Runs the panel's close callback when the panel is open and the callback set. */
    template <typename Panel>
    void closeThrough (const std::unique_ptr<Panel>& panel)
    {
        // Closing goes through the panel's onClose so the host does the closing; a hidden panel
        // counts as already closed.
        if (panel != nullptr && panel->isVisible() && panel->onClose)
            panel->onClose();
    }

    /** A panel of the given size at the content's top right, just below the header. */
    OverlayHost::Placement atTopRight (int width, int height)
    {
        return [width, height] (juce::Rectangle<int> area)
        {
            // This is 8 in from the right edge and 36 down; for example, an area 800 wide and a
            // panel 300 wide give x = 492.
            return juce::Rectangle<int> (area.getWidth() - width - 8, 36, width, height);
        };
    }
}

EditorPanels::EditorPanels (juce::Component& editorToFocus, juce::Component& root, OverlayHost& host,
                            QuarvaneAudioProcessor& processorToUse, HintManager& hintManager)
    : editor (editorToFocus), contentRoot (root), overlays (host), processor (processorToUse), hints (hintManager)
{
    performanceDisplay.setProcessor (&processor);
    performanceDisplay.setVisible (false);
    contentRoot.addChildComponent (performanceDisplay);
    // The readout's bounds are fixed at the top left, whatever the area.
    overlays.place (performanceDisplay, [] (juce::Rectangle<int>) { return juce::Rectangle<int> (2, 2, 210, 178); });
}

EditorPanels::~EditorPanels()
{
    // The readout lets go of the processor before the panels and their readout are destroyed.
    performanceDisplay.setProcessor (nullptr);
}

void EditorPanels::togglePreferences()
{
    closeThrough (calibrationPanel);
    closeThrough (aboutPanel);

    // Cancelling an open preference panel is this toggle's close; without a factory, nothing
    // opens.
    if (cancelPreferences() || ! makePreferencePanel)
        return;

    auto& panel = overlays.open (preferencePanel, makePreferencePanel(),
                                 [this] { cancelPreferences(); },
                                 atTopRight (PreferencePanel::defaultWidth, PreferencePanel::defaultHeight));
    // onClose is set once the panel exists, so closeThrough on this panel ends in the host's
    // close.
    panel.onClose = [this] { overlays.close (preferencePanel); };
}

bool EditorPanels::cancelPreferences()
{
    if (preferencePanel == nullptr || ! preferencePanel->isVisible())
        return false;

    preferencePanel->cancel();
    return true;
}

void EditorPanels::toggleCalibration()
{
    // The other panels are closed before this panel's own state is checked, so a toggle never
    // leaves two panels open.
    cancelPreferences();
    closeThrough (aboutPanel);

    if (calibrationPanel != nullptr && calibrationPanel->isVisible())
    {
        closeThrough (calibrationPanel);
        return;
    }

    auto& panel = overlays.open (calibrationPanel, std::make_unique<CalibrationPanel> (processor.parameters),
                                 [this] { closeThrough (calibrationPanel); },
                                 atTopRight (CalibrationPanel::defaultWidth, CalibrationPanel::defaultHeight));
    panel.setHintManager (&hints);
    panel.onClose = [this] { overlays.close (calibrationPanel); };
}

void EditorPanels::toggleAbout()
{
    cancelPreferences();
    closeThrough (calibrationPanel);

    if (aboutPanel != nullptr && aboutPanel->isVisible())
    {
        closeThrough (aboutPanel);
        return;
    }

    auto& panel = overlays.open (aboutPanel, std::make_unique<AboutPanel> ("Version " + juce::String (JucePlugin_VersionString)),
                                 [this] { closeThrough (aboutPanel); },
                                 [] (juce::Rectangle<int> area)
                                 {
                                     return juce::Rectangle<int> (AboutPanel::defaultWidth, AboutPanel::defaultHeight)
                                         .withCentre (area.getCentre());
                                 });
    panel.onClose = [this] { overlays.close (aboutPanel); };

    // The focus is taken only when the panel is actually on screen, for example not while the
    // editor is hidden.
    if (panel.isShowing())
        panel.grabKeyboardFocus();
}

void EditorPanels::toggleGameOverlay()
{
    if (gameOverlay != nullptr)
    {
        closeGameOverlay();
        return;
    }

    // One placement serves both the first bounds and the host's later re-placing; with no gameArea
    // set, the game covers the whole content.
    const auto placement = [this] (juce::Rectangle<int> area) { return gameArea ? gameArea (area) : area; };

    gameOverlay = std::make_unique<SpaceInvadersOverlay>();
    gameOverlay->onClose = [this] { closeGameOverlay(); };
    contentRoot.addAndMakeVisible (*gameOverlay);
    gameOverlay->setBounds (placement (contentRoot.getLocalBounds()));
    overlays.place (*gameOverlay, placement);
    // toFront(false) raises the game above its siblings without taking the focus, which is taken
    // on the next line only while it is showing.
    gameOverlay->toFront (false);

    if (gameOverlay->isShowing())
        gameOverlay->grabKeyboardFocus();
}

void EditorPanels::closeGameOverlay()
{
    overlays.deleteLater (gameOverlay);

    // Posted after the deletion, so it runs once the game is gone.
    juce::MessageManager::callAsync ([safeEditor = juce::Component::SafePointer<juce::Component> (&editor)]
    {
        // The editor may be gone by the time this message runs; the SafePointer turns that into a
        // no-op.
        if (safeEditor != nullptr && safeEditor->isShowing())
            safeEditor->grabKeyboardFocus();
    });
}

void EditorPanels::togglePerformanceDisplay()
{
    // Hiding only toggles visibility: the readout stays a child and keeps its processor.
    performanceDisplay.setVisible (! performanceDisplay.isVisible());

    if (performanceDisplay.isVisible())
        performanceDisplay.toFront (false);
}

bool EditorPanels::closeOpenPanel()
{
    const auto isOpen = [] (const auto& panel) { return panel != nullptr && panel->isVisible(); };

    // Escape closes one panel per press, checking preferences, then calibration, then about.
    if (cancelPreferences())
        return true;

    if (isOpen (calibrationPanel))
    {
        closeThrough (calibrationPanel);
        return true;
    }

    if (isOpen (aboutPanel))
    {
        closeThrough (aboutPanel);
        return true;
    }

    return false;
}
