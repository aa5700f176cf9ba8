#include "services/HeldSettingsLock.h"
#include "ui/editor/EditorTestSupport.h"

#include "services/UserSettings.h"

#include <gtest/gtest.h>

namespace
{
    class EditorSettingsLock : public EditorTest::EditorFixture {};
}

// Another Quarvane process holds the settings file's lock for the whole run. Opening the editor
// reads some twenty settings and closing it writes some: neither waits for the lock, and what
// the editor wrote is kept until the lock is free.
TEST_F (EditorSettingsLock, OpeningAndClosingTheEditorWaitForNoLock)
{
    UserSettings::saveUiTheme (1);
    ASSERT_TRUE (SettingsStore::getInstance().waitUntilWritten (60000));

    auto lock = std::make_unique<HeldSettingsLock>();
    ASSERT_TRUE (lock->isHeld());

    EXPECT_TRUE (lock->actionEndsWhileHeld ([this]
    {
        open().setSize (1300, 700);
        editor.reset();
    }));
    EXPECT_EQ (UserSettings::getEditorSize().width, 1300);

    lock.reset();
    EXPECT_EQ (home.readStoredValue ("editorWidth"), juce::String ("1300"));
    EXPECT_EQ (home.readStoredValue ("uiTheme"), juce::String ("1"));
}
