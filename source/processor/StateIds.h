/*
 * Names the node types and property keys of the saved host state and of the editor's display
 * state: the root and its version, the parameter and display children, and each setting the
 * display child keeps. Each one is an inline variable, so every file that includes this header
 * shares the same Identifier object instead of building its own.
 */
#pragma once

#include <juce_data_structures/juce_data_structures.h>

/** Identifiers of the saved host state and of the editor's display state. */
namespace StateIds
{
    /* A juce::Identifier pools its text, so matching one against a tree's type or property
       compares pointers. If a string here is changed, state saved under the old text no longer
       matches. */
    inline const juce::Identifier pluginState     { "PluginState" };
    inline const juce::Identifier version         { "version" };
    inline const juce::Identifier parameters      { "Parameters" };
    inline const juce::Identifier display         { "Display" };
    inline const juce::Identifier legacyDisplay   { "DisplaySettings" };

    inline const juce::Identifier channelMode      { "channelMode" };
    inline const juce::Identifier viewMode         { "viewMode" };
    inline const juce::Identifier vScale           { "vScale" };
    inline const juce::Identifier timeDivision     { "timeDivision" };
    inline const juce::Identifier spectralColoring { "spectralColoring" };
    inline const juce::Identifier primaryVisible   { "primaryVisible" };
    inline const juce::Identifier secondaryVisible { "secondaryVisible" };
    inline const juce::Identifier wtfFftIndex      { "wtfFftIndex" };
    inline const juce::Identifier wtfColorScheme   { "wtfColorScheme" };
    inline const juce::Identifier wtfScrollSpeed   { "wtfScrollSpeed" };
    inline const juce::Identifier wtfReassign      { "wtfReassign" };
    inline const juce::Identifier fftOrder         { "fftOrder" };
    inline const juce::Identifier overlapFactor    { "overlapFactor" };
    inline const juce::Identifier curveDecay       { "curveDecay" };
    inline const juce::Identifier slope            { "slope" };
    inline const juce::Identifier smoothing        { "smoothing" };
    inline const juce::Identifier presetName       { "presetName" };

    /** The only host-state version this build reads and writes. */
    constexpr int currentVersion = 1;
}
