#pragma once

#include "ui/editor/OverlayHost.h"
#include "ui/editor/PerformanceDisplay.h"
#include "ui/editor/SpaceInvadersOverlay.h"
#include "ui/preferences/AboutPanel.h"
#include "ui/preferences/CalibrationPanel.h"
#include "ui/preferences/PreferencePanel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class HintManager;
class QuarvaneAudioProcessor;

/** The editor's preference, calibration and about panels, its arcade game and its performance
    readout.

    The three panels share the overlay host's backdrop slot and close each other (an open
    preference panel is cancelled); each closes by hiding at once and is deleted on a later
    message. The game covers the content (the game area) and is deleted the same way without
    being hidden first. The readout is always there, hidden until
    it is toggled. Message thread only.
*/
class EditorPanels
{
public:
    EditorPanels (juce::Component& editor, juce::Component& contentRoot, OverlayHost& overlays,
                  QuarvaneAudioProcessor& processor, HintManager& hints);
    ~EditorPanels();

    /** Builds a preference panel wired to the editor; filled by the editor. */
    std::function<std::unique_ptr<PreferencePanel>()> makePreferencePanel;

    /** The part of the content (given) that the game covers; the whole content when empty. The
        editor keeps the header out, so that its logo can end the game.
    */
    OverlayHost::Placement gameArea;

    /** Closes calibration and about, then opens a panel from makePreferencePanel at the top
        right, or cancels the open one.
    */
    void togglePreferences();

    /** Cancels the open preference panel (its pages put back what they captured); returns
        whether one was open.
    */
    bool cancelPreferences();

    /** Cancels the preferences and closes the about panel, then opens the calibration panel, or closes it when open. */
    void toggleCalibration();

    /** Cancels the preferences and closes the calibration panel, then opens the about panel, or closes it when open. */
    void toggleAbout();

    /** Starts the arcade game over the game area, or closes the running one. */
    void toggleGameOverlay();

    /** Deletes the game on a later message; the editor then takes the keyboard focus. */
    void closeGameOverlay();

    /** Shows or hides the performance readout. */
    void togglePerformanceDisplay();

    /** Escape: cancels the open preference panel, or closes the open calibration or about panel,
        however it was opened; returns whether a panel was open.
    */
    bool closeOpenPanel();

    PreferencePanel* getPreferencePanel() const noexcept { return preferencePanel.get(); }
    CalibrationPanel* getCalibrationPanel() const noexcept { return calibrationPanel.get(); }
    AboutPanel* getAboutPanel() const noexcept { return aboutPanel.get(); }
    SpaceInvadersOverlay* getGameOverlay() const noexcept { return gameOverlay.get(); }
    PerformanceDisplay& getPerformanceDisplay() noexcept { return performanceDisplay; }
    bool isPerformanceVisible() const noexcept { return performanceDisplay.isVisible(); }

private:
    juce::Component& editor;
    juce::Component& contentRoot;
    OverlayHost& overlays;
    QuarvaneAudioProcessor& processor;
    HintManager& hints;

    std::unique_ptr<PreferencePanel> preferencePanel;
    std::unique_ptr<CalibrationPanel> calibrationPanel;
    std::unique_ptr<AboutPanel> aboutPanel;
    std::unique_ptr<SpaceInvadersOverlay> gameOverlay;
    PerformanceDisplay performanceDisplay;

    JUCE_DECLARE_NON_COPYABLE (EditorPanels)
};
