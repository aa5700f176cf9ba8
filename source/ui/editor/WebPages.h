#pragma once

#include <juce_core/juce_core.h>

/** The pages of the maker's web site that the program opens in the system browser. */
namespace WebPages
{
    inline const juce::String site { "https://pellucorde.com" };
    inline const juce::String download { site + "/plugins/quarvane.html#download" };
    inline const juce::String documentation { site + "/documentation.html" };
}
