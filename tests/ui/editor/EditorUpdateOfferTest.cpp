#include "ui/editor/EditorTestSupport.h"

#include "services/UpdateChecker.h"
#include "support/LocalHttpServer.h"
#include "support/WaitUntil.h"

#include <atomic>

namespace
{
    /** The help menu's updates item, as the header would show it now. */
    juce::String updatesItemText (HeaderBar& header)
    {
        const auto menu = header.makeHelpMenu();

        for (juce::PopupMenu::MenuItemIterator items (menu); items.next();)
            if (items.getItem().itemID == HeaderBar::updatesItem)
                return items.getItem().text;

        return {};
    }

    /** A processor and its editor against a version document that the test lets out when it wants. */
    struct UpdateOffer : KitTest::KitFixture
    {
        TemporaryUserHome home;
        std::atomic<bool> answered { false };
        juce::WaitableEvent release;

        LocalHttpServer site { [this] (const LocalHttpServer::Request&)
        {
            release.wait (60000);
            answered = true;
            return LocalHttpServer::Response { 200, R"({"version": "1.3.0"})", {}, false };
        } };

        std::unique_ptr<QuarvaneAudioProcessor> makeProcessor()
        {
            auto services = NetworkEndpoints::Services::offline();
            services.updateCheck = site.url ("/plugins/quarvane/version.json");
            return std::make_unique<QuarvaneAudioProcessor> (services);
        }

        ~UpdateOffer() override { release.signal(); }
    };
}

TEST_F (UpdateOffer, TheHeaderShowsTheStoredAnswerAtOpening)
{
    const struct { const char* stored; const char* item; } cases[] {
        { "1.3.0", "Update available: 1.3.0" },
        { "1.2.2", "Check for Updates" },
        { "garbage", "Check for Updates" },
    };

    for (const auto& c : cases)
    {
        // Today's check already happened: the editor only reads its answer.
        home.writeStoredValues ({ { "lastUpdateCheckDate", UpdateChecker::getTodayString() }, { "latestKnownVersion", c.stored } });
        const auto processor = makeProcessor();
        const std::unique_ptr<juce::AudioProcessorEditor> editor (processor->createEditor());

        auto& header = dynamic_cast<QuarvaneAudioProcessorEditor&> (*editor).getHeaderBar();
        EXPECT_EQ (updatesItemText (header), c.item) << c.stored;
    }

    EXPECT_TRUE (site.getRequests().empty());
}

TEST_F (UpdateOffer, AnAnswerArrivingWhileOpenReachesTheHeader)
{
    // The site answers at once (a held answer would run into the client's own time limit while
    // the editor is built on a slow machine); the answer's message waits for the message loop,
    // which runs only once the editor is open. The settings file is put back as it was before the
    // check, so the opening editor finds no answer there: only the message can bring it.
    release.signal();
    const auto processor = makeProcessor();
    ASSERT_TRUE (TestSupport::waitUntil ([&] { return answered && ! processor->getUpdateChecker().isChecking(); }, 60000));
    home.writeStoredValues ({});

    const std::unique_ptr<juce::AudioProcessorEditor> editor (processor->createEditor());
    auto& header = dynamic_cast<QuarvaneAudioProcessorEditor&> (*editor).getHeaderBar();

    EXPECT_EQ (updatesItemText (header), "Check for Updates");

    EXPECT_TRUE (TestSupport::runMessageLoopUntil ([&] { return updatesItemText (header) != "Check for Updates"; }, 60000));
    EXPECT_EQ (updatesItemText (header), "Update available: 1.3.0");
}

TEST_F (UpdateOffer, AnAnswerArrivingAfterClosingGoesNowhere)
{
    // The site answers at once (a held answer would run into the client's own time limit on a
    // slow machine); the answer's message waits for the message loop, which runs only after the
    // editor has closed.
    release.signal();
    const auto processor = makeProcessor();
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor->createEditor());
    EXPECT_TRUE (TestSupport::waitUntil ([&] { return answered && ! processor->getUpdateChecker().isChecking(); }, 60000));
    editor.reset();

    bool delivered = false;
    processor->getUpdateChecker().setUpdateCallback ([&delivered] (const juce::String&, bool) { delivered = true; });
    EXPECT_TRUE (TestSupport::runMessageLoopUntil ([&] { return delivered; }, 60000)) << "the message came after closing";
    processor->getUpdateChecker().setUpdateCallback ({});

    // The answer is stored for the next opening.
    EXPECT_TRUE (processor->getUpdateChecker().hasCachedUpdate());
    const std::unique_ptr<juce::AudioProcessorEditor> reopened (processor->createEditor());
    EXPECT_EQ (updatesItemText (dynamic_cast<QuarvaneAudioProcessorEditor&> (*reopened).getHeaderBar()),
               "Update available: 1.3.0");
}
