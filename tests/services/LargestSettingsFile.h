#pragma once

#include "services/SettingsText.h"

#include <string>

/** The largest settings file the program reads: SettingsText::maxKeys keys ("key0000" on) whose
    values fill the text to exactly SettingsText::maxBytes.
*/
inline std::string largestSettingsText()
{
    SettingsText::Entries entries;

    for (int i = 0; i < SettingsText::maxKeys; ++i)
        entries.emplace_back ("key" + juce::String (i).paddedLeft ('0', 4), juce::String());

    const auto spare = SettingsText::maxBytes - SettingsText::format (entries)->size();
    const auto each = spare / entries.size();

    for (auto& entry : entries)
        entry.second = juce::String::repeatedString ("v", static_cast<int> (each));

    entries.front().second += juce::String::repeatedString ("v", static_cast<int> (spare - each * entries.size()));
    return *SettingsText::format (entries);
}
