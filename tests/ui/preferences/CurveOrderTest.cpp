/*
 * Checks CurveOrder, which keeps a draw order of six layer ids from back to front and persists it
 * as the "curveDrawOrder" text. loadFromSettings parses that text and takes it only when exactly
 * six valid ids remain; loading neither stores nor calls onChange. setOrder and resetToDefault
 * store the text first and then call onChange, and setOrder ignores lists of any length other than
 * six. Each test runs in a temporary user home, and `changes` counts the callbacks.
 */
#include "services/TemporaryUserHome.h"

#include "ui/preferences/CurveOrder.h"

#include <gtest/gtest.h>

namespace
{
    using Ids = std::vector<int>;

    // Back to front: id 1 is drawn first and id 5 last, on top.
    const Ids defaultOrder { 1, 2, 0, 3, 4, 5 };

    class CurveOrderTest : public testing::Test
    {
    protected:
        // Writes the raw text, bypassing CurveOrder, so that loading can be tested on malformed
        // values.
        void store (const juce::String& text) { home.writeStoredValues ({ { "curveDrawOrder", text } }); }

        TemporaryUserHome home;
        CurveOrder order;
        int changes = 0;
    };
}

TEST_F (CurveOrderTest, StartsWithPrimaryAtTheBackAndTargetOnTop)
{
    EXPECT_EQ (order.getOrder(), defaultOrder);
    EXPECT_EQ (CurveOrder::toText (order.getOrder()), "1,2,0,3,4,5");
}

TEST_F (CurveOrderTest, LoadTakesATextOnlyWithExactlySixLayerIds)
{
    // Each comma piece skips leading blanks, takes an optional sign and then its leading digits; a
    // piece with no digits reads as 0. Ids outside 0 to 5 are dropped, and the result is used only
    // if exactly six remain. For example, "9,3,2,1,0,4,5,-1" drops 9 and -1 and keeps six ids,
    // while a trailing comma adds a seventh id, 0, and the text is rejected.
    const struct { const char* text; Ids expected; } cases[] {
        { "3,1,2,0,4,5", { 3, 1, 2, 0, 4, 5 } },
        { "1, 2, 0, 3, 4, 5", defaultOrder },             // leading blanks are skipped
        { " 5,\t4,\n3,2,1,0", { 5, 4, 3, 2, 1, 0 } },
        { "0,0,0,0,0,0", { 0, 0, 0, 0, 0, 0 } },          // repeats are kept
        { "5,5,5,4,4,4", { 5, 5, 5, 4, 4, 4 } },
        { "1,2,0,3,4,5,6,7", defaultOrder },              // out-of-range ids are skipped
        { "9,3,2,1,0,4,5,-1", { 3, 2, 1, 0, 4, 5 } },
        { "+3,+2,+1,+0,4,5", { 3, 2, 1, 0, 4, 5 } },      // a sign is allowed
        { "3x,2.9,1e5,0abc,4,5", { 3, 2, 1, 0, 4, 5 } },  // only the leading digits count
        { "3,,2,1,4,5", { 3, 0, 2, 1, 4, 5 } },           // a piece without digits is 0
        { "3,two,1,4,5,0", { 3, 0, 1, 4, 5, 0 } },
        { "1,2,0", defaultOrder },                        // too few: ignored
        { "1,2,0,3,4,9", defaultOrder },                  // five valid ids: ignored
        { "1,2,0,3,4,5,", defaultOrder },                 // the empty last piece is a seventh id
        { "99999999999,3,2,1,0,4,5", { 3, 2, 1, 0, 4, 5 } },
        { "-99999999999,3,2,1,0,4,5", { 3, 2, 1, 0, 4, 5 } },
        { "", defaultOrder },
    };

    for (const auto& c : cases)
    {
        // A fresh object for each case, so that a rejected text leaves the default order and
        // earlier cases cannot leak into the result.
        CurveOrder loaded;
        loaded.onChange = [this] { ++changes; };
        store (c.text);

        loaded.loadFromSettings();

        EXPECT_EQ (loaded.getOrder(), c.expected) << '"' << c.text << '"';
        // The stored text is compared before and after loading, which proves that a load never
        // rewrites or normalises it.
        EXPECT_EQ (home.readStoredValue ("curveDrawOrder"), juce::String (c.text)) << "loading never stores";
    }

    EXPECT_EQ (changes, 0) << "loading never announces";
}

TEST_F (CurveOrderTest, LoadKeepsTheCurrentOrderWhenNothingUsableIsStored)
{
    // A non-default order is set first, so that keeping it is distinguishable from falling back to
    // the default.
    order.setOrder ({ 5, 4, 3, 2, 1, 0 });
    // No values at all means no "curveDrawOrder" key, which is the same as nothing usable being
    // stored.
    home.writeStoredValues ({});
    order.loadFromSettings();
    EXPECT_EQ (order.getOrder(), Ids ({ 5, 4, 3, 2, 1, 0 }));

    store ("1,2");
    order.loadFromSettings();
    EXPECT_EQ (order.getOrder(), Ids ({ 5, 4, 3, 2, 1, 0 }));
}

TEST_F (CurveOrderTest, SetOrderStoresThenAnnounces)
{
    order.onChange = [this]
    {
        ++changes;
        // The check runs inside the callback, so it fails unless the store has already happened
        // when onChange fires.
        EXPECT_EQ (home.readStoredValue ("curveDrawOrder"), juce::String ("4,5,3,0,1,2")) << "stored before the callback";
    };

    order.setOrder ({ 4, 5, 3, 0, 1, 2 });

    EXPECT_EQ (changes, 1);
    EXPECT_EQ (order.getOrder(), Ids ({ 4, 5, 3, 0, 1, 2 }));

    // A second object reading the same settings proves that the stored text round-trips to the
    // same order.
    CurveOrder reloaded;
    reloaded.loadFromSettings();
    EXPECT_EQ (reloaded.getOrder(), order.getOrder());
}

TEST_F (CurveOrderTest, SetOrderOfAnotherLengthChangesStoresAndCallsNothing)
{
    order.onChange = [this] { ++changes; };

    // Five, seven and zero ids are each ignored as a whole: the order keeps its default, no
    // callback runs and no store is made.
    order.setOrder ({ 5, 4, 3, 2, 1 });
    order.setOrder ({ 5, 4, 3, 2, 1, 0, 0 });
    order.setOrder ({});

    EXPECT_EQ (order.getOrder(), defaultOrder);
    EXPECT_EQ (changes, 0);
    // The wait comes before the file check, so the missing file reflects the calls above and not a
    // store still under way.
    home.waitForStore();
    EXPECT_FALSE (home.getSettingsFile().exists());
}

TEST_F (CurveOrderTest, ResetStoresAndAnnouncesTheDefault)
{
    // The order is set before the callback is attached, so `changes` counts only the reset.
    order.setOrder ({ 0, 0, 0, 0, 0, 0 });
    order.onChange = [this] { ++changes; };

    order.resetToDefault();

    EXPECT_EQ (order.getOrder(), defaultOrder);
    EXPECT_EQ (changes, 1);
    EXPECT_EQ (home.readStoredValue ("curveDrawOrder"), juce::String ("1,2,0,3,4,5"));
}

TEST_F (CurveOrderTest, WithoutCallbackTheOrderStillChangesAndIsStored)
{
    order.setOrder ({ 2, 1, 0, 5, 4, 3 });
    EXPECT_EQ (home.readStoredValue ("curveDrawOrder"), juce::String ("2,1,0,5,4,3"));
}

TEST_F (CurveOrderTest, UnwritableSettingsStillChangeTheLiveOrder)
{
    // A plain file takes the place where the settings directory would be, so the settings file
    // cannot be written.
    const auto blocker = home.getHome().getChildFile (".config/Pellucorde");
    blocker.getParentDirectory().createDirectory();
    blocker.replaceWithText ("in the way");

    order.onChange = [this] { ++changes; };
    order.setOrder ({ 3, 4, 5, 0, 1, 2 });
    EXPECT_EQ (order.getOrder(), Ids ({ 3, 4, 5, 0, 1, 2 }));
    EXPECT_EQ (changes, 1);

    // The rest of the program sees the order too; the file never gets it.
    CurveOrder fresh;
    // A fresh object loads the new order even though the file cannot be written, so the value
    // lives on in memory.
    fresh.loadFromSettings();
    EXPECT_EQ (fresh.getOrder(), Ids ({ 3, 4, 5, 0, 1, 2 }));
    home.waitForStore();
    EXPECT_EQ (blocker.loadFileAsString(), "in the way");
}
