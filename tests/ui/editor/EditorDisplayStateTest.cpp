#include "processor/StateIds.h"
#include "ui/editor/DialogTestSupport.h"
#include "ui/editor/EditorTestSupport.h"

using namespace EditorTest;

namespace
{
    struct EditorDisplayState : EditorFixture
    {
        /** Opens the editor as a host does, so that the processor knows it as its active editor. */
        QuarvaneAudioProcessorEditor& openAsHost (QuarvaneAudioProcessor& p, std::unique_ptr<QuarvaneAudioProcessorEditor>& holder)
        {
            holder.reset (dynamic_cast<QuarvaneAudioProcessorEditor*> (p.createEditorIfNeeded()));
            return *holder;
        }

        static juce::MemoryBlock stateOf (QuarvaneAudioProcessor& p)
        {
            juce::MemoryBlock block;
            p.getStateInformation (block);
            return block;
        }

        static void restore (QuarvaneAudioProcessor& p, const juce::MemoryBlock& block)
        {
            p.setStateInformation (block.getData(), static_cast<int> (block.getSize()));
        }

        /** The Display tree of a saved state. */
        static juce::ValueTree displayIn (const juce::MemoryBlock& block)
        {
            const auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), static_cast<int> (block.getSize()));
            return xml != nullptr ? juce::ValueTree::fromXml (*xml).getChildWithName (StateIds::display) : juce::ValueTree();
        }

        static juce::String pillText (QuarvaneAudioProcessorEditor& e)
        {
            return dynamic_cast<juce::Button*> (e.getHeaderBar().findChildWithID ("quarvane.presetPill"))->getButtonText();
        }

        /** An item chosen from a dropdown's menu. */
        static void choose (DropdownPill& pill, int index)
        {
            pill.setSelectedIndex (index);
            pill.onChange (index);
        }

        /** Moves controls of the footer and the hint bar as a user would. */
        static juce::ValueTree changeControls (QuarvaneAudioProcessorEditor& e)
        {
            auto& footer = e.getFooterBar();
            choose (footer.channelPill, 1);
            choose (footer.viewPill, 2);
            choose (footer.waterfallFftPill, 0);
            choose (footer.colourSchemePill, 3);
            choose (e.getHintBar().fftPill, 2);
            choose (e.getHintBar().smoothingPill, 1);
            return e.getPresetManager().getDisplayState();
        }
    };
}

TEST_F (EditorDisplayState, ControlsSurviveReopeningAndAFreshInstance)
{
    std::unique_ptr<QuarvaneAudioProcessorEditor> first;
    const auto controls = changeControls (openAsHost (processor, first));
    ASSERT_FALSE (controls.isEquivalentTo (PresetManager::makeDefaultDisplayState()));
    first->getPresetManager().setCurrentPresetName ("Mix");

    // The host's save reads the controls through the editor, the preset name with them.
    const auto saved = stateOf (processor);
    auto expected = controls.createCopy();
    expected.setProperty (StateIds::presetName, "Mix", nullptr);
    EXPECT_TRUE (displayIn (saved).isEquivalentTo (expected)) << displayIn (saved).toXmlString();

    first.reset();
    {
        SCOPED_TRACE ("reopened");
        auto& again = open();
        EXPECT_TRUE (again.getPresetManager().getDisplayState().isEquivalentTo (controls));
        EXPECT_EQ (again.getViewMode(), ViewMode::Waterfall);
        EXPECT_EQ (pillText (again), "Mix");
        editor.reset();
    }

    {
        SCOPED_TRACE ("fresh instance");
        QuarvaneAudioProcessor fresh;
        restore (fresh, saved);
        std::unique_ptr<QuarvaneAudioProcessorEditor> opened;
        auto& e = openAsHost (fresh, opened);
        EXPECT_TRUE (e.getPresetManager().getDisplayState().isEquivalentTo (controls));
        EXPECT_EQ (pillText (e), "Mix");
        EXPECT_TRUE (displayIn (stateOf (fresh)).isEquivalentTo (expected));
    }
}

TEST_F (EditorDisplayState, ARestoreWinsOverTheControlsUntilTheyShowIt)
{
    std::unique_ptr<QuarvaneAudioProcessorEditor> holder;
    auto& e = openAsHost (processor, holder);
    changeControls (e);

    QuarvaneAudioProcessor other;
    auto display = PresetManager::makeDefaultDisplayState();
    display.setProperty (StateIds::fftOrder, 9, nullptr);
    display.setProperty (StateIds::presetName, "Restored", nullptr);
    other.setDisplayState (display);
    restore (processor, stateOf (other));

    // A host that asks again before the change message gets the restored tree unchanged.
    e.timerCallback();
    EXPECT_TRUE (displayIn (stateOf (processor)).isEquivalentTo (display));

    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    e.timerCallback();
    EXPECT_EQ (e.getSpectrum().getFftOrder(), 9);
    EXPECT_EQ (e.getViewMode(), ViewMode::Spectrum);
    EXPECT_EQ (pillText (e), "Restored");
    EXPECT_TRUE (displayIn (stateOf (processor)).isEquivalentTo (display));

    // Closed before the message arrives: the closing write leaves the restore alone.
    display.setProperty (StateIds::fftOrder, 12, nullptr);
    other.setDisplayState (display);
    restore (processor, stateOf (other));
    holder.reset();
    EXPECT_EQ (static_cast<int> (processor.getDisplayState()[StateIds::fftOrder]), 12);
}

TEST_F (EditorDisplayState, PresetsSavedAndLoadedThroughTheHeaderCarryTheControls)
{
    auto& e = open();
    const KitTest::OnDesktop desktop (e);
    const auto controls = changeControls (e);

    e.showSavePresetDialog();
    auto* dialog = DialogTest::waitForAlert();
    ASSERT_NE (dialog, nullptr);
    dialog->getTextEditor ("name")->setText ("Wide");
    ASSERT_TRUE (DialogTest::pressButton (*dialog, "Save"));
    EXPECT_EQ (pillText (e), "Wide");

    e.getHeaderBar().handlePresetMenuResult (HeaderBar::initItem, {});
    EXPECT_TRUE (e.getPresetManager().getDisplayState().isEquivalentTo (PresetManager::makeDefaultDisplayState()));
    EXPECT_EQ (e.getViewMode(), ViewMode::Spectrum);

    e.getHeaderBar().handlePresetMenuResult (HeaderBar::firstPresetItem, e.getPresetManager().getPresetList());
    EXPECT_TRUE (e.getPresetManager().getDisplayState().isEquivalentTo (controls));
    EXPECT_EQ (e.getViewMode(), ViewMode::Waterfall);
    EXPECT_EQ (pillText (e), "Wide");

    choose (e.getFooterBar().channelPill, 3);
    e.timerCallback();
    EXPECT_EQ (pillText (e), "Wide*");
}
