#pragma once

#include <juce_core/juce_core.h>

/** A fresh empty folder of this object's own in the temporary folder, gone with the object. */
class TemporaryFolder
{
public:
    explicit TemporaryFolder (const juce::String& purpose)
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("quarvane-" + purpose + "-" + juce::Uuid().toString()))
    {
        folder.createDirectory();
    }

    ~TemporaryFolder() { folder.deleteRecursively(); }

    const juce::File& get() const noexcept { return folder; }

private:
    const juce::File folder;

    JUCE_DECLARE_NON_COPYABLE (TemporaryFolder)
};
