#include "services/HeldSettingsLock.h"
#include "services/TemporaryUserHome.h"

#include "services/SettingsFileLock.h"
#include "services/SettingsStore.h"
#include "services/UserSettings.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

TEST (SettingsFileLock, TwoHoldersInOneProcessExcludeEachOther)
{
    const TemporaryUserHome home;
    const SettingsFileLock first (home.getSettingsFile());
    ASSERT_TRUE (first.isHeld());

    // The second holder's descriptor closes at once; the first one's lock stays all the same.
    for (int attempt = 0; attempt < 2; ++attempt)
        EXPECT_EQ (SettingsFileLock (home.getSettingsFile()).getState(), SettingsFileLock::State::heldElsewhere);
}

// Another process holds the lock of another home's settings file for the whole test: a write
// to this home's file goes ahead.
TEST (SettingsFileLock, ProcessesWithAnotherHomeNeverShareIt)
{
    const TemporaryUserHome other;
    const HeldSettingsLock othersLock;
    ASSERT_TRUE (othersLock.isHeld());

    const TemporaryUserHome home;
    UserSettings::saveUiTheme (1);

    EXPECT_TRUE (SettingsStore::getInstance().waitUntilWritten (60000));
    EXPECT_EQ (home.readStoredValue ("uiTheme"), juce::String ("1"));
}

namespace
{
    // The account the writer becomes: the lock file's rights then bind it, as they would not
    // bind root.
    constexpr uid_t writerAccount = 65534;

    void giveTo (const juce::File& file, uid_t owner)
    {
        ASSERT_EQ (::lchown (file.getFullPathName().toRawUTF8(), owner, owner), 0) << file.getFullPathName();
    }

    struct UnusableLock
    {
        const char* name;
        void (*make) (const juce::File& lockFile);
    };

    const UnusableLock unusableLocks[] {
        { "Folder", [] (const juce::File& lockFile)
          {
              ASSERT_TRUE (lockFile.createDirectory());
              giveTo (lockFile, writerAccount);
          } },
        { "FileItsOwnerCannotOpen", [] (const juce::File& lockFile)
          {
              ASSERT_TRUE (lockFile.create());
              giveTo (lockFile, writerAccount);
              ASSERT_EQ (::chmod (lockFile.getFullPathName().toRawUTF8(), 0), 0);
          } },
        { "AnotherAccountsFileOpenToAll", [] (const juce::File& lockFile)
          {
              ASSERT_TRUE (lockFile.create());
              ASSERT_EQ (::chmod (lockFile.getFullPathName().toRawUTF8(), 0666), 0);
          } },
    };

    std::ostream& operator<< (std::ostream& out, const UnusableLock& lock) { return out << lock.name; }

    class UnusableSettingsLock : public testing::TestWithParam<UnusableLock>
    {
    protected:
        TemporaryUserHome home;
    };
}

// The writer process becomes another account, in a home of its own whose settings file it may
// write: only the lock stands in the way, and nothing reaches the file without it, though the
// process shows the change.
TEST_P (UnusableSettingsLock, IsNotHeldAndNothingIsWrittenWithoutIt)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "becoming another account takes root";

    home.writeStoredValues ({ { "uiTheme", "0" } });
    const auto lockFile = *SettingsFileLock::lockFileFor (home.getSettingsFile());
    ASSERT_TRUE (lockFile.deleteFile());

    for (auto f = home.getSettingsFile(); f != home.getHome().getParentDirectory(); f = f.getParentDirectory())
        giveTo (f, writerAccount);

    GetParam().make (lockFile);

    juce::ChildProcess writer;
    ASSERT_TRUE (writer.start (juce::StringArray { QUARVANE_SETTINGS_WRITER, "as-user", juce::String (writerAccount), "uiTheme", "1" }));
    const auto said = writer.readAllProcessOutput().trim();
    ASSERT_TRUE (writer.waitForProcessToFinish (60000));

    EXPECT_EQ (said, "unavailable 1 0") << "lock, shown value, stored value";
}

INSTANTIATE_TEST_SUITE_P (SettingsFileLock, UnusableSettingsLock, testing::ValuesIn (unusableLocks),
                          [] (const auto& test) { return std::string (test.param.name); });
