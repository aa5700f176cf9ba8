#pragma once

#include "ui/kit/ColourSwatch.h"
#include "ui/preferences/CurveOrderPanel.h"
#include "ui/preferences/PreferenceTab.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

struct ISpectrumDisplaySettings;
class OscilloscopeView;
class SpectrumAnalyzer;
struct IColorSettings;

/** The "Traces" page: the spectrum's four curve colours, which act at once and are stored with
    the spectrum settings, and the "Stacking" list of its traces, which stores every new order
    at once.

    Cancel puts back the colours the page found and the colour keys the settings file held when
    the page was built, so a Reset in between loses no stored colour. The order is not reverted,
    except after a Reset: the order found when the page was built then goes back and is stored.
*/
class TracesTab : public PreferenceTab
{
public:
    /** The settings must belong to a SpectrumAnalyzer (its colours are edited); onColoursChanged
        points to the panel's callback, called after every colour change when it is set. Without
        a spectrum the page has no "Stacking" list; the scope may be null.
    */
    TracesTab (ISpectrumDisplaySettings* settings, std::function<void()>* onColoursChanged,
               SpectrumAnalyzer* spectrum, OscilloscopeView* scope);

    void applyTheme() override;
    void revertChanges() override;
    void resetToDefaults() override;
    void resized() override;

    /** Reads the analyser's four colours into the swatches. */
    void refreshSwatches();

    ColourSwatch& getSwatch (int index) noexcept              { return swatches[static_cast<size_t> (index)]; }
    CurveOrderPanel* getCurveOrderPanel() const noexcept     { return curveOrderPanel.get(); }

    /** The swatches' order: primary, secondary, reference primary, reference secondary. */
    static constexpr int numColours = 4;

private:
    using Colours = std::array<juce::Colour, numColours>;

    Colours readColours() const;
    void applyColours (const Colours&);
    void notifyColoursChanged() const;

    IColorSettings* const colourSettings;
    std::function<void()>* const onColoursChanged;
    const Colours capturedColours;
    const juce::StringPairArray capturedColourKeys;
    const std::vector<int> capturedOrder;
    bool wasReset = false;
    juce::Label coloursHeader;
    std::array<ColourSwatch, numColours> swatches;
    std::array<juce::Label, numColours> rowLabels;
    juce::Label stackingHeader;
    std::unique_ptr<CurveOrderPanel> curveOrderPanel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TracesTab)
};
