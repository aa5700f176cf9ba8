/*
 * Checks DisplayStateBinding, which carries a Display ValueTree into the footer, the hint bar, the
 * spectrum analyser, the oscilloscope, the waterfall and the processor, and reads it back from
 * them. Each test restores a tree through restoreUiState, then inspects the controls and views or
 * compares what saveUiState writes against the tree. The fixture builds the controls once per
 * test, so each restore starts from what the previous restore left. That is how the tests show
 * that missing properties leave their controls alone. The view mode travels only through the
 * restore callback into shownView, and goes back as the argument to saveUiState.
 */
#include "ui/editor/DisplayStateBinding.h"

#include "processor/QuarvaneAudioProcessor.h"
#include "processor/StateIds.h"
#include "services/PresetManager.h"
#include "ui/views/OscilloscopeView.h"
#include "ui/views/SpectrumAnalyzer.h"

#include "ui/kit/KitTestSupport.h"

#include <limits>

namespace
{
    struct DisplayStateBindingTest : KitTest::KitFixture
    {
        QuarvaneAudioProcessor processor;
        SpectrumAnalyzer spectrum;
        OscilloscopeView oscilloscope;
        WaterfallView waterfall;
        // The footer gets the processor, its parameters and the spectrum by pointer. The binding
        // below takes the oscilloscope and the waterfall by pointer too, and the last test passes
        // null for both.
        FooterBar footer { processor, processor.parameters, &spectrum };
        HintBar hintBar;
        DisplayStateBinding binding { footer, spectrum, &oscilloscope, &waterfall, hintBar };
        // Set only by the callback in restore. Because it starts at Spectrum, a test expecting
        // Spectrum afterwards accepts either no call or a call with Spectrum.
        ViewMode shownView = ViewMode::Spectrum;

        void restore (const juce::ValueTree& state)
        {
            // The binding does not keep the view mode. It hands the restored mode to this
            // callback, and saveUiState takes it back as an int.
            binding.restoreUiState (state, [this] (ViewMode mode) { shownView = mode; });
        }

        // Each pair sets one property. A repeated identifier would end with its last value, since
        // setProperty overwrites.
        static juce::ValueTree tree (std::initializer_list<std::pair<const juce::Identifier*, juce::var>> properties)
        {
            juce::ValueTree state (StateIds::display);

            for (const auto& [id, value] : properties)
                state.setProperty (*id, value, nullptr);

            return state;
        }
    };
}

TEST_F (DisplayStateBindingTest, EveryPropertyRoundTripsThroughTheControls)
{
    // Every property here is away from its default. The decay is stored as the double of the float
    // 0.9f because the analyser holds it as a float, so only that double compares equal to what is
    // saved.
    const auto stored = tree ({ { &StateIds::channelMode, 2 }, { &StateIds::viewMode, 2 }, { &StateIds::vScale, 4 },
                                { &StateIds::timeDivision, 6 }, { &StateIds::spectralColoring, true },
                                { &StateIds::primaryVisible, false }, { &StateIds::secondaryVisible, true },
                                { &StateIds::wtfFftIndex, 0 }, { &StateIds::wtfScrollSpeed, 3 }, { &StateIds::wtfReassign, false },
                                { &StateIds::wtfColorScheme, 2 }, { &StateIds::fftOrder, 11 }, { &StateIds::overlapFactor, 16 },
                                { &StateIds::curveDecay, static_cast<double> (0.9f) }, { &StateIds::slope, 4.5 },
                                { &StateIds::smoothing, 1 } });
    restore (stored);

    // viewMode 2 comes through the callback as Waterfall.
    EXPECT_EQ (shownView, ViewMode::Waterfall);
    const auto saved = binding.saveUiState (static_cast<int> (shownView));
    EXPECT_TRUE (saved.isEquivalentTo (stored)) << saved.toXmlString() << "\nexpected\n" << stored.toXmlString();
    // The binding writes only the controls; the preset name is not part of what it saves.
    EXPECT_FALSE (saved.hasProperty (StateIds::presetName));

    // What the controls stand for reached the views and the processor.
    EXPECT_FLOAT_EQ (oscilloscope.getVerticalScale(), 5.0f);
    EXPECT_TRUE (oscilloscope.isSpectralColoring());
    EXPECT_EQ (waterfall.getFftOrder(), 11);
    // Scroll speed index 3 becomes 240 on the waterfall, just as vScale index 4 became a scale of
    // 5 on the oscilloscope.
    EXPECT_EQ (waterfall.getScrollSpeed(), 240);
    EXPECT_FALSE (waterfall.isReassigning());
    EXPECT_EQ (waterfall.getColourScheme(), 2);
    EXPECT_FALSE (processor.isPrimaryVisible());
    EXPECT_EQ (static_cast<int> (processor.getDisplayState()[StateIds::channelMode]), 2);
    // The pills show item indices, not values: FFT order 11, overlap 16 and slope 4.5 each show as
    // item 3.
    EXPECT_EQ (hintBar.fftPill.getSelectedIndex(), 3);
    EXPECT_EQ (hintBar.overlapPill.getSelectedIndex(), 3);
    EXPECT_EQ (hintBar.slopePill.getSelectedIndex(), 3);
    EXPECT_EQ (hintBar.smoothingPill.getSelectedIndex(), 1);

    // The defaults round-trip as well.
    restore (PresetManager::makeDefaultDisplayState());
    // The defaults also come back unchanged, so each default sits on a control item.
    EXPECT_TRUE (binding.saveUiState (static_cast<int> (shownView)).isEquivalentTo (PresetManager::makeDefaultDisplayState()));
}

TEST_F (DisplayStateBindingTest, OutOfRangeValuesAreClampedOrSnapped)
{
    const auto huge = std::numeric_limits<double>::max();
    const auto nan = std::numeric_limits<double>::quiet_NaN();

    // Each value lies outside what its control offers: too large, negative, between overlap steps,
    // off the decay items, the largest double, NaN, or text that is no number.
    restore (tree ({ { &StateIds::channelMode, 7 }, { &StateIds::viewMode, 5 }, { &StateIds::vScale, -2 },
                     { &StateIds::fftOrder, 20 }, { &StateIds::smoothing, 9 }, { &StateIds::overlapFactor, 3 },
                     { &StateIds::curveDecay, 0.9 }, { &StateIds::slope, 2.0 }, { &StateIds::wtfFftIndex, huge },
                     { &StateIds::wtfScrollSpeed, nan }, { &StateIds::timeDivision, "lots" } }));

    // Channel mode 7 clamps to the last channel item, 3, and view mode 5 leaves the shown view at
    // Spectrum.
    EXPECT_EQ (footer.channelPill.getSelectedIndex(), 3);
    EXPECT_EQ (shownView, ViewMode::Spectrum);
    EXPECT_EQ (footer.verticalScalePill.getSelectedIndex(), 0);
    // FFT order 20 clamps to 14, and smoothing 9 clamps to 3.
    EXPECT_EQ (spectrum.getFftOrder(), 14);
    EXPECT_EQ (spectrum.getSmoothingMode(), 3);
    // Overlap 3 snaps to 4, which is pill item 1.
    EXPECT_EQ (spectrum.getOverlapFactor(), 4);
    EXPECT_EQ (hintBar.overlapPill.getSelectedIndex(), 1);
    EXPECT_NEAR (spectrum.getCurveDecay(), 0.9f, 1e-6f) << "kept as stored";
    // The decay pill shows item 2 while the analyser keeps the stored 0.9.
    EXPECT_EQ (hintBar.decayPill.getSelectedIndex(), 2);
    EXPECT_EQ (hintBar.slopePill.getSelectedIndex(), 0);
    // The largest double lands on waterfall FFT item 2. The NaN scroll speed and the text time
    // division both land on item 0.
    EXPECT_EQ (footer.waterfallFftPill.getSelectedIndex(), 2);
    EXPECT_EQ (footer.scrollSpeedPill.getSelectedIndex(), 0);
    EXPECT_EQ (footer.timeDivisionPill.getSelectedIndex(), 0);

    // The analyser's value is what is saved, not the pill's item.
    EXPECT_NEAR (static_cast<double> (binding.saveUiState (0)[StateIds::curveDecay]), 0.9, 1e-6);

    restore (tree ({ { &StateIds::fftOrder, 3 } }));
    // An order below the range clamps up to 8.
    EXPECT_EQ (spectrum.getFftOrder(), 8);
}

// A restored host state or preset holds its numbers as text. Text with a long exponent, which
// JUCE's own reading of text overflows on (the sanitizer build reports it), reads as no number.
TEST_F (DisplayStateBindingTest, NumberTextIsReadWithoutOverflow)
{
    // Thirty sevens, an E, then sixty eights: an exponent far beyond what a double can hold.
    const auto longExponent = "-" + juce::String::repeatedString ("7", 30) + "E" + juce::String::repeatedString ("8", 60);

    // Numbers stored as text read as their values; the slope's surrounding spaces are ignored.
    restore (tree ({ { &StateIds::fftOrder, "12" }, { &StateIds::curveDecay, "0.9" }, { &StateIds::slope, " 4.5 " } }));
    EXPECT_EQ (spectrum.getFftOrder(), 12);
    EXPECT_NEAR (spectrum.getCurveDecay(), 0.9f, 1e-6f);
    EXPECT_EQ (spectrum.getSlope(), 4.5f);

    restore (tree ({ { &StateIds::fftOrder, longExponent }, { &StateIds::curveDecay, longExponent }, { &StateIds::slope, longExponent },
                     { &StateIds::smoothing, longExponent } }));
    // Each long-exponent value reads as no number: the order falls to the lowest, 8, and smoothing
    // and slope fall to 0.
    EXPECT_EQ (spectrum.getFftOrder(), 8);
    EXPECT_EQ (spectrum.getSmoothingMode(), 0);
    EXPECT_EQ (spectrum.getSlope(), 0.0f);
}

TEST_F (DisplayStateBindingTest, MissingPropertiesLeaveTheirControls)
{
    // Two properties are moved off their defaults first, so the later restores have something they
    // could disturb.
    restore (tree ({ { &StateIds::fftOrder, 10 }, { &StateIds::wtfColorScheme, 1 } }));
    const auto before = binding.saveUiState (1);

    // An empty Display tree and an invalid tree change nothing. A tree holding only smoothing
    // changes only smoothing.
    restore (juce::ValueTree (StateIds::display));
    restore ({});
    restore (tree ({ { &StateIds::smoothing, 2 } }));

    auto expected = before.createCopy();
    expected.setProperty (StateIds::smoothing, 2, nullptr);
    EXPECT_TRUE (binding.saveUiState (1).isEquivalentTo (expected));
    EXPECT_EQ (shownView, ViewMode::Spectrum) << "no view mode, no call";
}

TEST_F (DisplayStateBindingTest, WithoutOscilloscopeOrWaterfallTheirPillsKeepTheirSettings)
{
    // This binding has no oscilloscope and no waterfall. restoreUiState and saveUiState are
    // callable on the const binding. The empty callback is never needed here because the tree has
    // no viewMode.
    const DisplayStateBinding pillsOnly { footer, spectrum, nullptr, nullptr, hintBar };
    const auto stored = tree ({ { &StateIds::vScale, 0 }, { &StateIds::timeDivision, 7 }, { &StateIds::spectralColoring, true },
                                { &StateIds::wtfFftIndex, 2 }, { &StateIds::wtfScrollSpeed, 0 }, { &StateIds::wtfReassign, false },
                                { &StateIds::wtfColorScheme, 3 } });
    pillsOnly.restoreUiState (stored, {});

    const auto saved = pillsOnly.saveUiState (0);
    // The pills alone keep and save every oscilloscope and waterfall property exactly as stored.
    for (const auto* id : { &StateIds::vScale, &StateIds::timeDivision, &StateIds::spectralColoring, &StateIds::wtfFftIndex,
                            &StateIds::wtfScrollSpeed, &StateIds::wtfReassign, &StateIds::wtfColorScheme })
        EXPECT_EQ (saved[*id], stored[*id]) << id->toString();
}
