#pragma once

#include "services/ScopedSettings.h"
#include "services/SettingsFileLock.h"
#include "services/SettingsStore.h"
#include "support/ScopedHome.h"

#include <gtest/gtest.h>

#include <juce_core/juce_core.h>

#include <map>
#include <optional>

/** Points HOME at a fresh empty folder for its lifetime, so the settings store works on a file
    of its own and never on a real user's. Also reads and writes that file as plain XML, without
    the store, so tests check what is really on disk. Each of those first waits until the store
    has written what it was given, so that the file is what the code under test left, and a
    write takes the settings file's lock, as the program's own writer does.
*/
class TemporaryUserHome
{
public:
    TemporaryUserHome() = default;

    ~TemporaryUserHome()
    {
        waitForStore();

        // Changes this home's file refused stay waiting in the store, which would try them again
        // in a folder about to go; it drops them once it follows HOME to a file elsewhere (an
        // absent one, never the real user's).
        ::setenv ("HOME", getHome().getChildFile ("gone").getFullPathName().toRawUTF8(), 1);
        {
            const ScopedSettings followingHome;
        }

        waitForStore();
    }

    const juce::File& getHome() const noexcept { return home.getHome(); }

    /** Where the settings file of a user with this home lives. */
    juce::File getSettingsFile() const
    {
        return getHome().getChildFile (".config/Pellucorde/Quarvane/Quarvane.settings");
    }

    /** Every key of the file on disk with its stored text; empty when there is no readable file. */
    std::map<juce::String, juce::String> readStoredValues() const
    {
        waitForStore();
        std::map<juce::String, juce::String> values;

        if (const auto document = juce::parseXMLIfTagMatches (getSettingsFile(), "PROPERTIES"))
            for (const auto* e : document->getChildWithTagNameIterator ("VALUE"))
                values[e->getStringAttribute ("name")] = e->getStringAttribute ("val");

        return values;
    }

    /** The stored text of one key, or nothing when the key is absent. */
    std::optional<juce::String> readStoredValue (const juce::String& key) const
    {
        const auto values = readStoredValues();

        if (const auto found = values.find (key); found != values.end())
            return found->second;

        return std::nullopt;
    }

    /** Writes a settings file in the store's format holding exactly these keys. */
    void writeStoredValues (const std::map<juce::String, juce::String>& values) const
    {
        juce::XmlElement document ("PROPERTIES");

        for (const auto& [key, value] : values)
        {
            auto* e = document.createNewChildElement ("VALUE");
            e->setAttribute ("name", key);
            e->setAttribute ("val", value);
        }

        writeRaw (document.toString());
    }

    void writeRaw (const juce::String& text) const
    {
        writeBytes (text.toStdString());
    }

    /** Writes the settings file as it stands, once the store has written what it had, under the
        lock the program takes.
    */
    void writeBytes (const std::string& bytes) const
    {
        waitForStore();
        getSettingsFile().getParentDirectory().createDirectory();

        const SettingsFileLock lock (getSettingsFile(), 60000);
        EXPECT_TRUE (lock.isHeld()) << "the settings file's lock was not had";
        EXPECT_TRUE (getSettingsFile().replaceWithData (bytes.data(), bytes.size()));
    }

    /** Waits (generously) until the store has dealt with every change made so far. */
    static void waitForStore()
    {
        SettingsStore::getInstance().waitUntilWritten (60000);
    }

private:
    ScopedHome home;
};
