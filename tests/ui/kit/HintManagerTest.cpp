/*
 * Tests HintManager, which shows one hint at a time. When nothing is pushed it shows the default
 * hint; otherwise it shows the earliest pushed hint still held. pushHint returns a HintToken that
 * owns its hint, and releasing, reassigning, moving or destroying the token changes which hint
 * leads. The listener set with setOnHintChanged is told the leading hint on these changes. Further
 * tests cover a listener that pushes a hint from inside its call, tokens that outlive the manager,
 * and keyOf naming shortcut keys with or without a namer.
 */
#include "ui/kit/HintManager.h"
#include "ui/kit/ShortcutAction.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
    // The editor's wiring: a listener that records what the hint bar would be told.
    struct HintManagerTest : testing::Test
    {
        HintManager hints;
        std::vector<juce::String> shown; // "keys: text" per notification

        HintManagerTest()
        {
            // Each notification is recorded as keys and text joined by ": ", which the
            // expectations spell out.
            hints.setOnHintChanged ([this] (const HintManager::HintContent& c) { shown.push_back (c.keys + ": " + c.text); });
            hints.setDefaultHint ("HOVER", "To see tooltips");
            // Setting the listener and setting the default each notify, so the record is cleared
            // and every test starts with none.
            shown.clear();
        }

        juce::String last() const { return shown.empty() ? juce::String() : shown.back(); }
    };
}

TEST (HintManagerSetup, ListenerIsToldTheCurrentHintAtOnce)
{
    HintManager hints;
    std::vector<juce::String> shown;

    hints.setOnHintChanged ([&] (const HintManager::HintContent& c) { shown.push_back (c.keys + "|" + c.text); });
    // Setting a listener calls it at once with the current hint, here two empty strings joined by
    // the bar.
    EXPECT_EQ (shown, std::vector<juce::String> { "|" }) << "both strings empty before the default is set";

    hints.setDefaultHint ("HOVER", "To see tooltips");
    EXPECT_EQ (shown.back(), "HOVER|To see tooltips");

    auto token = hints.pushHint ("CLICK", "Open the settings");
    hints.setDefaultHint ("HOVER", "Changed");
    // The default changed, but the pushed hint still leads, so it is still what the listener shows
    // last.
    EXPECT_EQ (shown.back(), "CLICK|Open the settings") << "a registered hint still wins";

    // An empty listener is skipped; setting it to nothing calls nothing.
    hints.setOnHintChanged (nullptr);
    const auto count = shown.size();
    // The release switches the hint to the new default, yet with no listener nothing is recorded.
    token.release();
    EXPECT_EQ (shown.size(), count);
    EXPECT_EQ (hints.getCurrentHint().text, "Changed");
}

TEST_F (HintManagerTest, EarliestPushedHintIsShownUntilReleased)
{
    auto first = hints.pushHint ("CLICK | KEY V", "Switch the view");
    EXPECT_EQ (last(), "CLICK | KEY V: Switch the view");

    auto second = hints.pushHint ("CLICK | DRAG", "Resize the side column");
    EXPECT_EQ (last(), "CLICK | KEY V: Switch the view") << "equal priorities keep the order of pushing";

    first.release();
    EXPECT_EQ (last(), "CLICK | DRAG: Resize the side column");
    EXPECT_TRUE (first.isEmpty());

    second.release();
    EXPECT_EQ (last(), "HOVER: To see tooltips");

    // Releasing again, or an empty token, does nothing.
    const auto count = shown.size();
    first.release();
    HintToken().release();
    EXPECT_EQ (shown.size(), count);
}

TEST_F (HintManagerTest, EnterOfTheNextControlBeforeExitOfThePrevious)
{
    HintToken a, b;
    a = hints.pushHint ("CLICK", "A");
    b = hints.pushHint ("CLICK", "B"); // the second control's enter comes first
    EXPECT_EQ (last(), "CLICK: A");
    a.release();                         // then the first control's exit
    EXPECT_EQ (last(), "CLICK: B");
    // Three notifications: pushing A, pushing B while A still leads, so A is told again, and
    // releasing A.
    EXPECT_EQ (shown, (std::vector<juce::String> { "CLICK: A", "CLICK: A", "CLICK: B" }));
}

TEST_F (HintManagerTest, MovingToAnotherZoneReplacesTheComponentsHint)
{
    HintToken token;
    token = hints.pushHint ("CLICK", "Zone");
    shown.clear();

    // Push first (the old hint still leads), then the assignment releases the old one.
    token = hints.pushHint ("CLICK | KEY P", "Label");
    // The record holds two entries: the new push leaves Zone leading, then the old token's release
    // hands over to Label.
    EXPECT_EQ (shown, (std::vector<juce::String> { "CLICK: Zone", "CLICK | KEY P: Label" }));

    // Moving a token hands the hint over; the moved-from token releases nothing.
    HintToken other (std::move (token));
    EXPECT_TRUE (token.isEmpty());
    token.release();
    EXPECT_EQ (last(), "CLICK | KEY P: Label");

    // Assigning an empty token releases the hint it held, and the default returns.
    other = HintToken();
    EXPECT_EQ (last(), "HOVER: To see tooltips");
}

TEST (HintManagerReentry, AListenerMayGiveTheReleasedTokenANewHint)
{
    HintManager hints;
    HintToken token;
    bool handOver = false;
    std::vector<juce::String> shown;

    hints.setOnHintChanged ([&] (const HintManager::HintContent& c)
    {
        shown.push_back (c.text);

        // std::exchange clears handOver, so the listener pushes only once, from the notification
        // the release sends.
        if (std::exchange (handOver, false))
            token = hints.pushHint ("CLICK", "Next");
    });

    token = hints.pushHint ("CLICK", "First");
    handOver = true;
    token.release();

    // The token was given its new hint during its own release's notification, and it must still
    // hold that hint afterwards.
    EXPECT_FALSE (token.isEmpty());
    EXPECT_EQ (hints.getCurrentHint().text, "Next");

    token.release();
    // No default was ever set, so releasing the last hint leaves empty text.
    EXPECT_EQ (hints.getCurrentHint().text, "") << "the new hint was the token's to release";
}

TEST_F (HintManagerTest, DestroyingATokenReleasesItsHint)
{
    {
        const auto token = hints.pushHint ("HOVER", "Level meter");
        EXPECT_EQ (last(), "HOVER: Level meter");
    }

    EXPECT_EQ (last(), "HOVER: To see tooltips");
}

TEST (HintManagerLifetime, TokensOutlivingTheManagerOnlyEmptyThemselves)
{
    std::vector<juce::String> shown;
    auto hints = std::make_unique<HintManager>();
    hints->setOnHintChanged ([&] (const HintManager::HintContent& c) { shown.push_back (c.text); });

    auto token = hints->pushHint ("CLICK", "Close");
    auto moved = hints->pushHint ("CLICK", "Save");
    HintToken target;
    const auto count = shown.size();

    hints.reset();
    // Destroying the manager sends no notification, even with two hints still pushed.
    EXPECT_EQ (shown.size(), count) << "the destructor tells nobody";

    token.release();
    // Moving into target leaves target holding a hint of the destroyed manager until the test
    // ends.
    target = std::move (moved);
    EXPECT_TRUE (token.isEmpty());
    EXPECT_EQ (shown.size(), count);
    // target's destructor runs after the manager is gone (ASan would catch a touch).
}

TEST (HintManagerLifetime, ManagerOutlivingItsTokens)
{
    HintManager hints;
    int notifications = 0;
    hints.setOnHintChanged ([&] (const HintManager::HintContent&) { ++notifications; });

    {
        auto token = hints.pushHint ("CLICK", "Gone soon");
    }

    EXPECT_EQ (hints.getCurrentHint().text, "");
    // Setting the listener, the push and the token's destruction give one notification each.
    EXPECT_EQ (notifications, 3); // set, push, release
}

TEST (HintManagerKeyNames, TheNamerNamesTheKeysAndWithoutOneTheFactoryKeysShow)
{
    HintManager hints;
    // Without a namer, keyOf gives the factory keys; count lies past the last action and gives an
    // empty name.
    EXPECT_EQ (hints.keyOf (ShortcutAction::freeze), "Z");
    EXPECT_EQ (hints.keyOf (ShortcutAction::cycleMode), "Tab");
    EXPECT_EQ (hints.keyOf (ShortcutAction::count), "") << "no such action";

    hints.setKeyNamer ([] (int action) { return action == ShortcutAction::freeze ? juce::String ("Q") : juce::String(); });
    EXPECT_EQ (hints.keyOf (ShortcutAction::freeze), "Q");
    // Once a namer is set, its answer is used even when empty; keyOf does not fall back to the
    // factory key.
    EXPECT_EQ (hints.keyOf (ShortcutAction::cycleMode), "") << "an empty name: no key to name";
}
