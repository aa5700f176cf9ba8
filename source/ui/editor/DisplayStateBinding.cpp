/*
 * Moves the editor's display settings between the controls and a ValueTree. saveUiState writes
 * each footer pill's index or toggle and the spectrum's own values. restoreUiState reads back each
 * property the tree has, clamps it, sets the matching pill without notification and passes the
 * value to the spectrum, oscilloscope or waterfall. A null oscilloscope or waterfall is only
 * reflected in the pills, and properties absent from the tree leave their controls as they are.
 */
#include "ui/editor/DisplayStateBinding.h"

#include "processor/HostStateValidation.h"
#include "processor/StateIds.h"
#include "services/DecimalNumber.h"
#include "ui/editor/AnalyserSettingChoices.h"

#include <cmath>
#include <limits>

namespace
{
    /** Calls apply with the property's value when the tree has it. */
    template <typename Apply>
    void ifPresent (const juce::ValueTree& state, const juce::Identifier& property, Apply&& apply)
    {
        if (state.hasProperty (property))
            apply (state.getProperty (property));
    }

    /** The value as an int within the limits. A stored tree is outside data: a number beyond an
        int, or not a number at all, must not reach a conversion to int unchecked, and number
        text must not reach JUCE's reader, which overflows on a long exponent.
    */
    int clampedInt (const juce::var& value, int lowest, int highest)
    {
        // A non-finite result gives lowest; with limits 0 .. 3, 7.9 becomes 3 and -2 becomes 0.
        const auto number = DecimalNumber::toDouble (value);

        if (! std::isfinite (number))
            return lowest;

        // Clamping as a double first keeps the cast within int range; the cast truncates, so 2.7
        // gives 2.
        return static_cast<int> (juce::jlimit (static_cast<double> (lowest), static_cast<double> (highest), number));
    }

    /** The value as a float, within a float's range; 0 when it is not finite. */
    float clampedFloat (const juce::var& value)
    {
        constexpr auto largest = static_cast<double> (std::numeric_limits<float>::max());
        const auto number = DecimalNumber::toDouble (value);
        // Clamped to the largest float either way, so the narrowing cast cannot overflow: 1e300
        // gives the largest float.
        return std::isfinite (number) ? static_cast<float> (juce::jlimit (-largest, largest, number)) : 0.0f;
    }

    /** Selects the item, clamped into the pill's range, without running its change action. */
    int selectClamped (DropdownPill& pill, const juce::var& value, int lastIndex)
    {
        // The index is returned so that the caller applies the same item the pill shows.
        const auto index = clampedInt (value, 0, lastIndex);
        pill.setSelectedIndex (index);
        pill.repaint();
        return index;
    }
}

DisplayStateBinding::DisplayStateBinding (FooterBar& footerBar, IFftSettings& spectrumSettings,
                                          IOscilloscopeControls* oscilloscopeControls,
                                          WaterfallView* waterfallView, HintBar& bar)
    : footer (footerBar), spectrum (spectrumSettings), oscilloscope (oscilloscopeControls),
      waterfall (waterfallView), hintBar (bar)
{
}

juce::ValueTree DisplayStateBinding::saveUiState (int viewMode) const
{
    juce::ValueTree state (StateIds::display);
    // Properties are set without an undo manager.
    const auto set = [&state] (const juce::Identifier& property, const juce::var& value) { state.setProperty (property, value, nullptr); };

    set (StateIds::channelMode, footer.channelPill.getSelectedIndex());
    set (StateIds::viewMode, viewMode);
    set (StateIds::vScale, footer.verticalScalePill.getSelectedIndex());
    set (StateIds::timeDivision, footer.timeDivisionPill.getSelectedIndex());
    // With an oscilloscope its own colouring is saved; without one, the footer pill's toggle.
    set (StateIds::spectralColoring, oscilloscope != nullptr ? oscilloscope->isSpectralColoring() : footer.spectralPill.getToggleState());
    set (StateIds::primaryVisible, footer.primaryPill.getToggleState());
    set (StateIds::secondaryVisible, footer.secondaryPill.getToggleState());
    set (StateIds::wtfFftIndex, footer.waterfallFftPill.getSelectedIndex());
    set (StateIds::wtfScrollSpeed, footer.scrollSpeedPill.getSelectedIndex());
    set (StateIds::wtfReassign, footer.sharpPill.getToggleState());
    set (StateIds::wtfColorScheme, footer.colourSchemePill.getSelectedIndex());
    // The spectrum's values are saved as values, not pill indices; restore maps them back to items
    // through AnalyserSettingChoices.
    set (StateIds::fftOrder, spectrum.getFftOrder());
    set (StateIds::overlapFactor, spectrum.getOverlapFactor());
    set (StateIds::curveDecay, static_cast<double> (spectrum.getCurveDecay()));
    set (StateIds::slope, static_cast<double> (spectrum.getSlope()));
    set (StateIds::smoothing, spectrum.getSmoothingMode());
    return state;
}

void DisplayStateBinding::restoreUiState (const juce::ValueTree& state, const std::function<void (ViewMode)>& onViewMode) const
{
    using namespace AnalyserSettingChoices;

    // An invalid or empty tree changes nothing, so the controls keep their current settings.
    if (! state.isValid() || state.getNumProperties() == 0)
        return;

    // The curves' visibility goes everywhere a click on the label would send it.
    for (auto [property, pill] : { std::pair (&StateIds::primaryVisible, &footer.primaryPill),
                                   std::pair (&StateIds::secondaryVisible, &footer.secondaryPill) })
    {
        // The toggle is set without notification and onToggle is called by hand, so the pill's own
        // action still runs.
        ifPresent (state, *property, [pill = pill] (const juce::var& v)
        {
            pill->setToggleState (HostStateValidation::toBool (v), juce::dontSendNotification);

            if (pill->onToggle)
                pill->onToggle();
        });
    }

    ifPresent (state, StateIds::channelMode, [this] (const juce::var& v)
    {
        // The channel pill has items 0 to 3.
        footer.applyChannelMode (selectClamped (footer.channelPill, v, 3));
    });

    ifPresent (state, StateIds::viewMode, [&onViewMode] (const juce::var& v)
    {
        // The view mode is clamped to -1 .. 3 before conversion and is passed on only when a
        // handler is given.
        if (onViewMode)
            onViewMode (viewModeFromInt (clampedInt (v, -1, 3)));
    });

    ifPresent (state, StateIds::vScale, [this] (const juce::var& v)
    {
        // The clamped index both selects the pill and picks the scale, so it cannot pass the end
        // of verticalScales.
        const auto scale = verticalScales[static_cast<size_t> (selectClamped (footer.verticalScalePill, v, static_cast<int> (verticalScales.size()) - 1))];

        if (oscilloscope != nullptr)
            oscilloscope->setVerticalScale (scale);
    });

    ifPresent (state, StateIds::timeDivision, [this] (const juce::var& v)
    {
        // Eight divisions, 0 to 7; the index itself is the division passed on.
        const auto division = selectClamped (footer.timeDivisionPill, v, 7);

        if (oscilloscope != nullptr)
            oscilloscope->setTimeDivision (division);
    });

    ifPresent (state, StateIds::spectralColoring, [this] (const juce::var& v)
    {
        footer.spectralPill.setToggleState (HostStateValidation::toBool (v), juce::dontSendNotification);

        if (oscilloscope != nullptr)
            oscilloscope->setSpectralColoring (HostStateValidation::toBool (v));
    });

    ifPresent (state, StateIds::wtfFftIndex, [this] (const juce::var& v)
    {
        // Three items map to orders counted up from lowestWaterfallFftOrder; index 2 gives that
        // order plus 2.
        const auto order = lowestWaterfallFftOrder + selectClamped (footer.waterfallFftPill, v, 2);

        if (waterfall != nullptr)
            waterfall->setFftOrder (order);
    });

    ifPresent (state, StateIds::wtfScrollSpeed, [this] (const juce::var& v)
    {
        // Clamped into scrollSpeeds' range; the index selects the pill and the speed alike.
        const auto speed = scrollSpeeds[static_cast<size_t> (selectClamped (footer.scrollSpeedPill, v, static_cast<int> (scrollSpeeds.size()) - 1))];

        if (waterfall != nullptr)
            waterfall->setScrollSpeed (speed);
    });

    ifPresent (state, StateIds::wtfReassign, [this] (const juce::var& v)
    {
        footer.sharpPill.setToggleState (HostStateValidation::toBool (v), juce::dontSendNotification);
        if (waterfall != nullptr)
            waterfall->setReassign (HostStateValidation::toBool (v));
    });

    ifPresent (state, StateIds::wtfColorScheme, [this] (const juce::var& v)
    {
        // Four colour schemes, 0 to 3, with the index passed on as the scheme.
        const auto scheme = selectClamped (footer.colourSchemePill, v, 3);

        if (waterfall != nullptr)
            waterfall->setColourScheme (scheme);
    });

    ifPresent (state, StateIds::fftOrder, [this] (const juce::var& v)
    {
        // The stored value is the order itself, clamped to 8 .. 14; a stored 20 gives order 14,
        // whose item is 6.
        const auto order = clampedInt (v, lowestFftOrder, lowestFftOrder + 6);
        spectrum.setFftOrder (order);
        hintBar.fftPill.setSelectedIndex (fftIndexFor (order));
        hintBar.fftPill.repaint();
    });

    ifPresent (state, StateIds::overlapFactor, [this] (const juce::var& v)
    {
        // Clamped to 0 .. 64 before the switch; any factor other than 2, 8 or 16 falls to item 1,
        // and the spectrum gets that item's factor, so a stored 3 is restored as 4.
        const auto index = overlapIndexFor (clampedInt (v, 0, 64));
        spectrum.setOverlapFactor (overlapFactors[static_cast<size_t> (index)]);
        hintBar.overlapPill.setSelectedIndex (index);
        hintBar.overlapPill.repaint();
    });

    ifPresent (state, StateIds::curveDecay, [this] (const juce::var& v)
    {
        // The decay is applied as stored even when it is off the list, while the pill shows the
        // first listed decay within 0.001, or 0.95 when none is: 0.9 sets 0.9 but shows 0.95.
        const auto decay = clampedFloat (v);
        spectrum.setCurveDecay (decay);
        hintBar.decayPill.setSelectedIndex (decayIndexFor (decay));
        hintBar.decayPill.repaint();
    });

    ifPresent (state, StateIds::slope, [this] (const juce::var& v)
    {
        // The same for the slope: 2.0 is applied, but the pill shows item 0 (0.0).
        const auto slope = clampedFloat (v);
        spectrum.setSlope (slope);
        hintBar.slopePill.setSelectedIndex (slopeIndexFor (slope));
        hintBar.slopePill.repaint();
    });

    ifPresent (state, StateIds::smoothing, [this] (const juce::var& v)
    {
        // The smoothing mode is both the value and the pill's index, 0 to 3.
        const auto mode = clampedInt (v, 0, 3);
        spectrum.setSmoothingMode (mode);
        hintBar.smoothingPill.setSelectedIndex (mode);
    });
}
