#include "processor/ParameterIds.h"
#include "processor/StateIds.h"
#include "services/PresetReference.h"
#include "ui/editor/DialogTestSupport.h"
#include "ui/editor/EditorTestSupport.h"

#include <atomic>
#include <thread>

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

        /** The Display tree of a saved state, without the current preset's reference. */
        static juce::ValueTree displayIn (const juce::MemoryBlock& block)
        {
            const auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), static_cast<int> (block.getSize()));

            if (xml == nullptr)
                return {};

            auto display = juce::ValueTree::fromXml (*xml).getChildWithName (StateIds::display);
            display.removeChild (display.getChildWithName (PresetReference::type), nullptr);
            return display;
        }

        static juce::String pillText (QuarvaneAudioProcessorEditor& e)
        {
            return dynamic_cast<juce::Button*> (e.getHeaderBar().findChildWithID ("quarvane.presetPill"))->getButtonText();
        }

        static void setParameter (QuarvaneAudioProcessor& p, const juce::String& id, float value)
        {
            auto* parameter = p.parameters.getParameter (id);
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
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

namespace
{
    /** A processor that a host drives, its editor opened and closed as a person would. */
    struct HostedSession
    {
        std::unique_ptr<QuarvaneAudioProcessor> processor = std::make_unique<QuarvaneAudioProcessor>();
        std::unique_ptr<QuarvaneAudioProcessorEditor> editor;

        ~HostedSession() { editor.reset(); }

        void open() { editor.reset (dynamic_cast<QuarvaneAudioProcessorEditor*> (processor->createEditorIfNeeded())); }
        void close() { editor.reset(); }
        void set (const juce::String& id, float value) { EditorDisplayState::setParameter (*processor, id, value); }

        static juce::File presetFile() { return PresetManager::getPresetFolder().getChildFile ("Loudish.xml"); }

        /** Another program changes the preset's file (it still loads). */
        static void changeFileOnDisk() { ASSERT_TRUE (presetFile().appendText ("\n")); }

        /** The host restores a state it saved into this instance, the window open and showing
            another preset until the restore reaches it.
        */
        void restore (const juce::MemoryBlock& state)
        {
            editor->getPresetManager().resetToInit();
            EditorDisplayState::restore (*processor, state);
            EXPECT_TRUE (KitTest::runUntil ([this] { return pill().startsWith ("Loudish"); }));
        }

        /** The host saves its project and restores it into a new instance. */
        void roundTrip()
        {
            const auto state = EditorDisplayState::stateOf (*processor);
            close();
            processor = std::make_unique<QuarvaneAudioProcessor>();
            EditorDisplayState::restore (*processor, state);
        }

        juce::String pill()
        {
            editor->getHeaderBar().refreshPresetName();
            return EditorDisplayState::pillText (*editor);
        }
    };
}

// The preset pill's "*" says whether the values differ from the named preset's, whatever
// happened meanwhile to the window or the host's project, and after a delete of the preset.
TEST_F (EditorDisplayState, ThePresetMarkFollowsTheValuesThroughClosingTheHostAndADelete)
{
    struct Case
    {
        const char* what;
        void (*act) (HostedSession&);
        const char* expected;
    };

    const Case cases[] = {
        { "changed, window closed and opened", [] (HostedSession& s) { s.set (ParameterIds::gain, 2.0f); s.close(); s.open(); }, "Loudish*" },
        { "changed while the window is closed", [] (HostedSession& s) { s.close(); s.set (ParameterIds::gain, 2.0f); s.open(); }, "Loudish*" },
        { "changed, host round trip", [] (HostedSession& s) { s.set (ParameterIds::gain, 2.0f); s.roundTrip(); s.open(); }, "Loudish*" },
        { "unchanged, host round trip", [] (HostedSession& s) { s.roundTrip(); s.open(); }, "Loudish" },
        { "changed and back", [] (HostedSession& s) { s.set (ParameterIds::gain, 2.0f); s.set (ParameterIds::gain, 8.4f); }, "Loudish" },
        { "file changed while the window is closed", [] (HostedSession& s) { s.close(); s.changeFileOnDisk(); s.open(); }, "Loudish*" },
        { "file changed while the program is closed", [] (HostedSession& s) { s.close(); s.changeFileOnDisk(); s.roundTrip(); s.open(); }, "Loudish*" },
        { "file deleted while the program is closed", [] (HostedSession& s) { s.close(); s.presetFile().deleteFile(); s.roundTrip(); s.open(); }, "Loudish*" },
        { "file changed, host restore", [] (HostedSession& s)
          {
              const auto state = EditorDisplayState::stateOf (*s.processor);
              s.changeFileOnDisk();
              s.restore (state);
          }, "Loudish*" },
        { "file deleted, host restore", [] (HostedSession& s)
          {
              const auto state = EditorDisplayState::stateOf (*s.processor);
              s.presetFile().deleteFile();
              s.restore (state);
          }, "Loudish*" },
        { "current preset deleted", [] (HostedSession& s)
          {
              auto& presets = s.editor->getPresetManager();
              presets.deletePreset (*presets.findPreset ("Loudish"));
          }, "Init*" },
        { "deleted, values back to Init's", [] (HostedSession& s)
          {
              auto& presets = s.editor->getPresetManager();
              presets.deletePreset (*presets.findPreset ("Loudish"));
              s.set (ParameterIds::gain, 0.0f);
              s.set (ParameterIds::dryWet, 100.0f);
          }, "Init" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        HostedSession session;
        session.open();
        session.set (ParameterIds::gain, 8.4f);
        session.set (ParameterIds::dryWet, 10.0f);
        ASSERT_TRUE (session.editor->getPresetManager().savePreset ("Loudish"));
        ASSERT_EQ (session.pill(), "Loudish");

        c.act (session);
        EXPECT_EQ (session.pill(), c.expected);
    }
}

namespace
{
    /** The display one of the restored states carries: its own channel mode, FFT order and name. */
    struct RestoredDisplay
    {
        int channelMode, fftOrder;
        juce::String name;
    };

    RestoredDisplay restoredDisplayOf (int index)
    {
        return { 1 + index % 3, 9 + index % 5, "State " + juce::String (index) };
    }

    /** Host states, each saved by a processor showing restoredDisplayOf (index). */
    std::vector<juce::MemoryBlock> makeRestoredStates (int count)
    {
        QuarvaneAudioProcessor source;
        std::vector<juce::MemoryBlock> states;

        for (int i = 0; i < count; ++i)
        {
            const auto wanted = restoredDisplayOf (i);
            juce::ValueTree display (StateIds::display);
            display.setProperty (StateIds::channelMode, wanted.channelMode, nullptr);
            display.setProperty (StateIds::fftOrder, wanted.fftOrder, nullptr);
            display.setProperty (StateIds::presetName, wanted.name, nullptr);
            source.setDisplayState (display);
            states.push_back (EditorDisplayState::stateOf (source));
        }

        return states;
    }
}

// A host may restore a state on any thread while the editor opens, works and closes on the
// message thread, and while the person loads presets there. Nothing may race (the thread build
// checks), and the last restore wins: no write-back of older controls lands after it.
TEST_F (EditorDisplayState, ConcurrencyStatesRestoredOnAnotherThreadEndInTheOpenEditorAsTheLastOne)
{
    constexpr int count = 40;
    const auto states = makeRestoredStates (count);
    std::atomic<bool> restoring { true }, loadingPresets { true }, presetsStopped { false };

    open();
    ASSERT_TRUE (editor->getPresetManager().savePreset ("Between restores"));

    std::thread host ([this, &states, &restoring, &loadingPresets, &presetsStopped]
    {
        for (int round = 0; round < 8; ++round)
            for (const auto& state : states)
                restore (processor, state);

        // The last restore comes after the last preset load, so that it is the one to show.
        loadingPresets = false;

        while (! presetsStopped)
            std::this_thread::yield();

        restore (processor, states.back());
        restoring = false;
    });

    // Meanwhile the editor reads the display as its footer and waterfall do, writes its controls
    // back, shows or hides a curve and loads a preset, and it is closed and opened again.
    for (int step = 0; restoring; ++step)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);

        if (editor == nullptr)
        {
            open();
            continue;
        }

        for (int read = 0; read < 500; ++read)
            juce::ignoreUnused (processor.isPrimaryVisible(), processor.getDisplayState()[StateIds::channelMode]);

        editor->flushUiStateToProcessor();
        processor.setPrimaryVisible (step % 2 == 0);

        if (loadingPresets)
        {
            auto& presets = editor->getPresetManager();
            presets.loadPreset (*presets.findPreset ("Between restores"));
        }
        else
        {
            presetsStopped = true;
        }

        if (step % 7 == 6)
            editor.reset();
    }

    host.join();

    if (editor == nullptr)
        open();

    const auto last = restoredDisplayOf (count - 1);
    const auto showsLast = [this, &last]
    {
        return editor->getPresetManager().getCurrentPresetName() == last.name
            && editor->getFooterBar().channelPill.getSelectedIndex() == last.channelMode
            && editor->getSpectrum().getFftOrder() == last.fftOrder
            && processor.getDisplayState()[StateIds::presetName].toString() == last.name
            && static_cast<int> (processor.getDisplayState()[StateIds::channelMode]) == last.channelMode;
    };

    EXPECT_TRUE (TestSupport::runMessageLoopUntil ([&] { editor->flushUiStateToProcessor(); return showsLast(); }, 60000))
        << "the editor shows " << editor->getPresetManager().getCurrentPresetName()
        << ", channel " << editor->getFooterBar().channelPill.getSelectedIndex()
        << ", FFT order " << editor->getSpectrum().getFftOrder();

    // Nothing the editor writes afterwards puts an older display back.
    for (int tick = 0; tick < 5; ++tick)
        editor->timerCallback();

    EXPECT_TRUE (showsLast());
}
