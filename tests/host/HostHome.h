#pragma once

#include <juce_core/juce_core.h>

#include <initializer_list>
#include <utility>

/** Writes the plug-in's per-user settings file under the home folder with the given values,
    and with today's date as the day of the last update check, so that a plug-in the test
    loads never asks the network for a newer version.
*/
bool writePluginSettings (const juce::File& home,
                          std::initializer_list<std::pair<const char*, juce::String>> values = {});
