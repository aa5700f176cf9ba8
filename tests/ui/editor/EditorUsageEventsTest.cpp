/*
 * Checks that the editor sends a usage event for each user action to a local collector, and that a
 * host state restore or a preset load changes view and channel without reporting those changes.
 * The fixture stores analytics consent, points the processor's analytics endpoint at the
 * collector, and opens the editor as a host would. The editor sends an editor_opened event on
 * opening. eventsAfterOpening polls the collector and keeps only the events after that one. choose
 * and loadFromTheMenu go through the same callbacks a user's pick does.
 */
#include "processor/StateIds.h"
#include "services/UserSettings.h"
#include "support/CollectedEvents.h"
#include "ui/editor/DialogTestSupport.h"
#include "ui/editor/EditorTestSupport.h"

using namespace KitTest;

namespace
{
    /** An editor open in a host, on a processor whose usage events go to the test's collector. */
    struct EditorUsageEvents : KitFixture
    {
        TemporaryUserHome home;
        LocalHttpServer collector { LocalHttpServer::answer (204, {}) };
        std::unique_ptr<QuarvaneAudioProcessor> processor;
        std::unique_ptr<QuarvaneAudioProcessorEditor> editor;

        EditorUsageEvents()
        {
            // Consent is stored before the processor and editor are made, so it is already set
            // when the editor opens.
            UserSettings::saveAnalyticsConsent (true);
            auto services = NetworkEndpoints::Services::offline();
            services.analytics = { collector.url ("/mp/collect"), "G-TEST123456", "Secret0Secret1Secret2x" };
            processor = std::make_unique<QuarvaneAudioProcessor> (services);
            editor.reset (dynamic_cast<QuarvaneAudioProcessorEditor*> (processor->createEditorIfNeeded()));
        }

        ~EditorUsageEvents() override
        {
            // The editor goes first because it refers to the processor.
            editor.reset();
            processor.reset();
        }

        /** The events received after the editor's opening, once there are at least count of them. */
        juce::StringArray eventsAfterOpening (int count) const
        {
            juce::StringArray events;

            // The result of waitUntil is not checked: on timeout the shorter list comes back and
            // the caller's equality check fails.
            TestSupport::waitUntil ([&]
            {
                // The list is rebuilt from every request on each poll, since requests keep
                // arriving while it waits.
                events.clear();
                bool opened = false;

                for (const auto& request : collector.getRequests())
                {
                    if (opened)
                        events.add (CollectedEvents::describe (request));

                    // The flag is set after the check, so editor_opened itself is left out.
                    // Requests [a, editor_opened, b, c] give [b, c].
                    opened = opened || CollectedEvents::eventName (request) == "editor_opened";
                }

                return events.size() >= count;
            }, 60000);

            return events;
        }

        /** An item chosen from a dropdown's menu, as a user does. */
        static void choose (DropdownPill& pill, int index)
        {
            pill.setSelectedIndex (index);
            pill.onChange (index);
        }

        void loadFromTheMenu (const juce::String& name)
        {
            const auto presets = editor->getPresetManager().getPresetList();

            for (int i = 0; i < presets.size(); ++i)
                if (presets[i].name == name)
                    editor->getHeaderBar().handlePresetMenuResult (HeaderBar::firstPresetItem + i, presets);
        }
    };
}

TEST_F (EditorUsageEvents, EachUserActionSendsItsEvent)
{
    const OnDesktop desktop (*editor);
    auto& footer = editor->getFooterBar();
    choose (footer.viewPill, 2);
    choose (footer.channelPill, 1);

    editor->showSavePresetDialog();
    auto* dialog = DialogTest::waitForAlert();
    ASSERT_NE (dialog, nullptr);
    dialog->getTextEditor ("name")->setText ("Wide");
    ASSERT_TRUE (DialogTest::pressButton (*dialog, "Save"));

    loadFromTheMenu ("Wide");
    editor->getHeaderBar().handlePresetMenuResult (HeaderBar::initItem, {});
    ASSERT_EQ (editor->getViewMode(), ViewMode::Spectrum) << "Init brought the default view back";

    const juce::StringArray expected { "view_mode_changed Waterfall", "channel_mode_changed Left/Right", "preset_saved Wide",
                                       "preset_loaded Wide", "preset_loaded Init" };
    EXPECT_EQ (eventsAfterOpening (expected.size()), expected);
}

TEST_F (EditorUsageEvents, AHostRestoreAndAPresetLoadChangeTheViewWithoutReportingIt)
{
    auto& footer = editor->getFooterBar();
    choose (footer.viewPill, 2);
    choose (footer.channelPill, 1);
    // Saved straight through the preset manager rather than the dialog, so no preset_saved event
    // is expected.
    ASSERT_TRUE (editor->getPresetManager().savePreset ("Wide"));    // Waterfall, Left/Right
    choose (footer.viewPill, 0);
    choose (footer.channelPill, 0);

    // The host restores a state of its own: Waterfall in Mono.
    QuarvaneAudioProcessor other;
    // Another processor supplies state bytes with view mode 2 and channel mode 3, as a host's
    // saved state would.
    auto display = PresetManager::makeDefaultDisplayState();
    display.setProperty (StateIds::viewMode, 2, nullptr);
    display.setProperty (StateIds::channelMode, 3, nullptr);
    other.setDisplayState (display);
    juce::MemoryBlock state;
    other.getStateInformation (state);
    processor->setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    // The editor takes up the restored state only as the message loop runs, so the test waits for
    // it.
    ASSERT_TRUE (runUntil ([this] { return editor->getViewMode() == ViewMode::Waterfall; }, 60000));
    EXPECT_EQ (footer.channelPill.getSelectedIndex(), 3);

    // The user goes back to the Spectrum, then loads the preset, which shows the Waterfall again.
    choose (footer.viewPill, 0);
    loadFromTheMenu ("Wide");
    ASSERT_EQ (editor->getViewMode(), ViewMode::Waterfall);
    EXPECT_EQ (footer.channelPill.getSelectedIndex(), 1);

    // Only what the user did went out, in order, and nothing of what the restores changed.
    const juce::StringArray expected { "view_mode_changed Waterfall", "channel_mode_changed Left/Right",
                                       "view_mode_changed Spectrum", "channel_mode_changed Mid/Side",
                                       "view_mode_changed Spectrum", "preset_loaded Wide" };
    // Six events: the two picks, the two picks back to index 0 (Mid/Side for channel), the return
    // to Spectrum, and the preset load.
    EXPECT_EQ (eventsAfterOpening (expected.size()), expected);
}
