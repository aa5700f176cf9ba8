/*
 * Checks DisplayStateSync, which moves the Display tree between the editor's controls and the
 * processor. EditorStandIn wires a PresetManager's display hooks to a DisplayStateBinding the way
 * the editor does, then opens the sync, so opening takes up whatever the processor already holds.
 * flush writes the controls plus the preset name into the processor. A state restored through
 * setStateInformation stays untouched by every flush until takeUpRestoredState brings it into the
 * controls. The tests follow that state through the host's binary form, a second editor on the
 * same processor, a fresh processor and a saved preset.
 */
#include "ui/editor/DisplayStateSync.h"

#include "processor/StateIds.h"
#include "services/PresetReference.h"
#include "services/TemporaryUserHome.h"
#include "ui/editor/DisplayStateBinding.h"
#include "ui/views/OscilloscopeView.h"
#include "ui/views/SpectrumAnalyzer.h"

#include "ui/kit/KitTestSupport.h"

namespace
{
    /** The editor's controls with the preset manager and the sync wired as the editor wires them. */
    struct EditorStandIn
    {
        // The hooks are set before sync.open(), because opening brings the processor's stored tree
        // into the controls through them, as the reopened editor in the survival test shows.
        explicit EditorStandIn (QuarvaneAudioProcessor& p) : processor (p)
        {
            presets.getDisplayState = [this] { return binding.saveUiState (static_cast<int> (viewMode)); };
            presets.applyDisplayState = [this] (const juce::ValueTree& state)
            {
                binding.restoreUiState (state, [this] (ViewMode mode) { viewMode = mode; });
            };
            presets.onParametersReplaced = [this] { processor.syncAllParameters(); };
            sync.open();
        }

        // Members are built in declaration order: the binding needs the controls, and the sync
        // needs the preset manager, so each comes after what it uses.
        QuarvaneAudioProcessor& processor;
        SpectrumAnalyzer spectrum;
        OscilloscopeView oscilloscope;
        WaterfallView waterfall;
        FooterBar footer { processor, processor.parameters, &spectrum };
        HintBar hintBar;
        DisplayStateBinding binding { footer, spectrum, &oscilloscope, &waterfall, hintBar };
        PresetManager presets { processor.parameters };
        DisplayStateSync sync { processor, presets };
        ViewMode viewMode = ViewMode::Spectrum;
    };

    /** A Display tree unlike the defaults in every property. */
    juce::ValueTree unusualDisplay()
    {
        juce::ValueTree state (StateIds::display);
        const std::pair<const juce::Identifier*, juce::var> properties[] = {
            { &StateIds::channelMode, 1 }, { &StateIds::viewMode, 2 }, { &StateIds::vScale, 3 }, { &StateIds::timeDivision, 5 },
            { &StateIds::spectralColoring, true }, { &StateIds::primaryVisible, false }, { &StateIds::secondaryVisible, false },
            { &StateIds::wtfFftIndex, 2 }, { &StateIds::wtfScrollSpeed, 0 }, { &StateIds::wtfReassign, false },
            { &StateIds::wtfColorScheme, 3 }, { &StateIds::fftOrder, 10 }, { &StateIds::overlapFactor, 8 },
            { &StateIds::curveDecay, static_cast<double> (0.85f) }, { &StateIds::slope, 1.5 }, { &StateIds::smoothing, 2 },
        };

        for (const auto& [id, value] : properties)
            state.setProperty (*id, value, nullptr);

        return state;
    }

    juce::MemoryBlock stateOf (QuarvaneAudioProcessor& processor)
    {
        juce::MemoryBlock block;
        processor.getStateInformation (block);
        return block;
    }

    void restore (QuarvaneAudioProcessor& processor, const juce::MemoryBlock& block)
    {
        processor.setStateInformation (block.getData(), static_cast<int> (block.getSize()));
    }

    /** The controls' part of a written tree: without the preset's name and reference. */
    juce::ValueTree withoutName (juce::ValueTree state)
    {
        // ValueTree copies share their data, so the tree is copied first; otherwise the removals
        // would strip the processor's own stored tree.
        state = state.createCopy();
        state.removeProperty (StateIds::presetName, nullptr);
        state.removeChild (state.getChildWithName (PresetReference::type), nullptr);
        return state;
    }

    struct DisplayStateSyncTest : KitTest::KitFixture
    {
        // Declared first, so it is built before the processor and the editor and torn down after
        // them.
        TemporaryUserHome home;
        QuarvaneAudioProcessor processor;
        EditorStandIn editor { processor };

        /** What the user made of the controls: every property away from its default. */
        juce::ValueTree changeEveryControl()
        {
            editor.presets.applyDisplayState (unusualDisplay());
            editor.spectrum.setCurveDecay (0.9f); // a decay no pill item stands for
            // The binding saves the decay of 0.9, so this tree differs from unusualDisplay.
            return editor.presets.getDisplayState();
        }
    };
}

TEST_F (DisplayStateSyncTest, FlushWritesTheControlsAndThePresetNameThroughTheSetter)
{
    const auto controls = changeEveryControl();
    ASSERT_FALSE (controls.isEquivalentTo (unusualDisplay())) << "the decay is off the table";
    EXPECT_FALSE (controls.hasProperty (StateIds::presetName));

    // flush puts the controls into the processor along with the current preset name, which is Init
    // when nothing else was set.
    editor.sync.flush();
    const auto& stored = processor.getDisplayState();
    EXPECT_EQ (stored[StateIds::presetName].toString(), "Init");
    EXPECT_TRUE (withoutName (stored).isEquivalentTo (controls));

    // The host's copy for a save off the message thread is the flushed tree as well.
    const auto saved = stateOf (processor);
    // The binary form getStateInformation wrote is read back to check that its Display child
    // carries the off-table decay.
    const auto xml = juce::AudioProcessor::getXmlFromBinary (saved.getData(), static_cast<int> (saved.getSize()));
    ASSERT_NE (xml, nullptr);
    EXPECT_DOUBLE_EQ (xml->getChildByName ("Display")->getDoubleAttribute ("curveDecay"), static_cast<double> (0.9f));
}

TEST_F (DisplayStateSyncTest, ARestoredStateIsNeverOverwrittenByTheControlsItHasNotReached)
{
    changeEveryControl();
    editor.sync.flush();

    // A second processor's binary state is restored into the first, as a host would do it, with an
    // out-of-range channel mode and a name.
    QuarvaneAudioProcessor other;
    auto display = juce::ValueTree (StateIds::display);
    display.setProperty (StateIds::channelMode, 7, nullptr);
    display.setProperty (StateIds::fftOrder, 9, nullptr);
    display.setProperty (StateIds::presetName, "Restored", nullptr);
    other.setDisplayState (display);
    restore (processor, stateOf (other));

    // Before the change message: every flush, the closing one included, leaves the restore alone.
    EXPECT_FALSE (editor.sync.hasSeenLatestState());
    editor.sync.flush();
    // The flush left the restored tree exactly as restored, channel mode 7 included.
    EXPECT_TRUE (processor.getDisplayState().isEquivalentTo (display));

    editor.sync.takeUpRestoredState();
    // Taking up the state clamps channel mode 7 to item 3 and names the preset Restored,
    // unmodified.
    EXPECT_EQ (editor.footer.channelPill.getSelectedIndex(), 3);
    EXPECT_EQ (editor.spectrum.getFftOrder(), 9);
    EXPECT_EQ (editor.presets.getCurrentPresetName(), "Restored");
    EXPECT_FALSE (editor.presets.isModified());

    // Now the flush writes the clamped 3 and the name. It also writes the colour scheme that the
    // restore did not carry, which the controls had kept.
    editor.sync.flush();
    EXPECT_EQ (static_cast<int> (processor.getDisplayState()[StateIds::channelMode]), 3);
    EXPECT_EQ (processor.getDisplayState()[StateIds::presetName].toString(), "Restored");
    EXPECT_EQ (static_cast<int> (processor.getDisplayState()[StateIds::wtfColorScheme]), 3) << "kept by the controls";

    // A restore without a preset name keeps the current one.
    display.removeProperty (StateIds::presetName, nullptr);
    other.setDisplayState (display);
    restore (processor, stateOf (other));
    editor.sync.takeUpRestoredState();
    EXPECT_EQ (editor.presets.getCurrentPresetName(), "Restored");
}

TEST_F (DisplayStateSyncTest, EveryControlSurvivesReopeningAFreshInstanceAndAPreset)
{
    const auto controls = changeEveryControl();
    // The name Session is flushed with the controls, so each path below can check it.
    editor.presets.setCurrentPresetName ("Session");
    editor.sync.flush();

    {
        SCOPED_TRACE ("editor closed and opened again");
        EditorStandIn reopened { processor };
        EXPECT_TRUE (reopened.presets.getDisplayState().isEquivalentTo (controls));
        EXPECT_EQ (reopened.presets.getCurrentPresetName(), "Session");
        EXPECT_EQ (reopened.viewMode, ViewMode::Waterfall);
    }

    {
        SCOPED_TRACE ("host state into a fresh instance");
        QuarvaneAudioProcessor fresh;
        // The binary state moves into a new processor before any editor opens on it.
        restore (fresh, stateOf (processor));
        EditorStandIn opened { fresh };
        EXPECT_TRUE (opened.presets.getDisplayState().isEquivalentTo (controls));
        EXPECT_EQ (opened.presets.getCurrentPresetName(), "Session");
        EXPECT_FALSE (opened.presets.isModified());
    }

    {
        SCOPED_TRACE ("preset saved, settings reset, preset loaded");
        // Saving, resetting to Init and loading must bring every control back, the 0.9 decay
        // included, and leave the preset unmodified.
        ASSERT_TRUE (editor.presets.savePreset ("Everything"));
        editor.presets.resetToInit();
        EXPECT_TRUE (editor.presets.getDisplayState().isEquivalentTo (PresetManager::makeDefaultDisplayState()));
        ASSERT_EQ (editor.presets.loadPreset (*editor.presets.findPreset ("Everything")), PresetManager::LoadResult::loaded);
        EXPECT_TRUE (editor.presets.getDisplayState().isEquivalentTo (controls));
        EXPECT_FALSE (editor.presets.isModified());
    }
}

TEST_F (DisplayStateSyncTest, OpeningOnAFreshProcessorChangesNothing)
{
    const auto before = editor.presets.getDisplayState();
    // Opening on a processor whose Display tree is empty writes nothing into it: the controls show
    // the defaults and the name Init.
    EXPECT_EQ (processor.getDisplayState().getNumProperties(), 0);
    EXPECT_EQ (editor.presets.getCurrentPresetName(), "Init");
    EXPECT_TRUE (before.isEquivalentTo (PresetManager::makeDefaultDisplayState()));
    EXPECT_FALSE (editor.presets.isModified());
}
