#pragma once

#include "ui/kit/PillButton.h"
#include "ui/preferences/KeysTab.h"
#include "ui/preferences/LookTab.h"
#include "ui/preferences/PreferenceTab.h"
#include "ui/preferences/RefLinesTab.h"
#include "ui/preferences/SpectrumTab.h"
#include "ui/preferences/SystemTab.h"
#include "ui/preferences/TracesTab.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

class SpectrumAnalyzer;

/** The editor's settings overlay: the title "Settings", six tab pills over six pages, and the
    pills "Save", "Cancel" and "Reset".

    The pages work on the live objects at once. Save stores the spectrum's settings, the theme,
    what each page keeps for it (analytics consent) and the key bindings and closes; Cancel
    makes every page put back what it captured when the panel was built (the "Traces" page the
    curve-colour keys of every theme as the file held them; after a Reset also the values stored
    the moment they change, such as the UI scale, the key bindings and the curve order), stores
    the spectrum's settings and the theme again and closes: nothing changed. Reset applies and
    stores every page's factory values and stays open. The editor builds a new panel on every
    opening. Message thread only.
*/
class PreferencePanel : public juce::Component
{
public:
    static constexpr int defaultWidth = 520, defaultHeight = 550;
    static constexpr int numPages = 6;

    /** spectrum is the analyser behind displaySettings, whose whole settings group Save, Cancel
        and Reset store; scope may be null; onThemeChanged runs after every theme switch.
    */
    PreferencePanel (ISpectrumDisplaySettings* displaySettings, juce::AudioProcessorValueTreeState& parameters,
                     SpectrumAnalyzer* spectrum, IOscilloscopeControls* scope, std::function<void()> onThemeChanged);
    ~PreferencePanel() override;

    std::function<void()> onSaved;                     // before onClose, after a Save
    std::function<void()> onClose;                     // after a Save or a Cancel; the owner removes the panel
    std::function<void()> onColoursChanged;            // a curve colour changed
    std::function<void (float)> onUiScaleChanged;      // the new UI scale
    std::function<void (bool)> onHighDpiChanged;       // the high-resolution spectrum switched
    std::function<void (bool)> onBandHintsChanged;     // the band hints switched
    std::function<void (bool)> onPianoKeysChanged;     // the piano keys switched
    std::function<void (float)> onBrightnessChanged;   // the display brightness, for the views beyond the analyser and the scope

    /** Ends a key capture; stores the spectrum's settings, the theme and the key bindings (which
        act at once); then onSaved and onClose.
    */
    void save();

    /** Ends a key capture; every page puts back what it captured; that state is stored again;
        then onClose.
    */
    void cancel();

    /** Every page applies its factory values; the spectrum's settings and the theme are stored.
        The panel stays open.
    */
    void resetAll();

    /** Makes page index (0 .. 5) the only visible page, its pill the lit one. */
    void showTab (int index);

    /** After a theme switch: the owner's handler, then every page takes the new palette. */
    void themeChanged();

    /** The "Keys" page shows the keys of its controller (set by the owner), or the defaults. */
    void loadUIController() { keysTab.loadBindings(); }
    KeysTab& getKeysTab() noexcept { return keysTab; }

    int getCurrentPage() const noexcept { return currentPage; }
    PreferenceTab& getPage (int index) const { return *pages[(size_t) index]; }
    juce::Button& getTabPill (int index) { return *tabPills[(size_t) index]; }
    juce::Button& getSavePill() noexcept { return savePill; }
    juce::Button& getCancelPill() noexcept { return cancelPill; }
    juce::Button& getResetPill() noexcept { return resetPill; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void forEachPage (void (PreferenceTab::*operation)());
    void storeSpectrumAndTheme();

    SpectrumAnalyzer* const spectrum;
    const std::function<void()> onThemeChanged;

    SpectrumTab spectrumTab;
    TracesTab tracesTab;
    RefLinesTab refLinesTab;
    LookTab lookTab;
    SystemTab systemTab;
    KeysTab keysTab;

    const std::array<PreferenceTab*, numPages> pages;
    int currentPage = 0;

    PillButton analyzerPill, tracesPill, guidelinesPill, displayPill, systemPill, keysPill;
    PillButton savePill, cancelPill, resetPill;
    const std::array<PillButton*, numPages> tabPills;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PreferencePanel)
};
