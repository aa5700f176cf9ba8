/*
 * Holds the shared strings for the host parameters. The layout builds every parameter from them,
 * and the listener matches incoming changes against the same IDs.
 */
#pragma once

#include <juce_core/juce_core.h>

/** The IDs, names, unit labels and choice lists of the twelve host parameters. */
namespace ParameterIds
{
    /* These IDs are the keys under which hosts and saved states find each value. Changing one
       would leave an older saved value unmatched. */
    inline const juce::String gain                  { "gain" };
    inline const juce::String dryWet                { "dryWet" };
    inline const juce::String bypass                { "bypass" };
    inline const juce::String outputPrimaryEnable   { "outputPrimaryEnable" };
    inline const juce::String outputSecondaryEnable { "outputSecondaryEnable" };
    inline const juce::String transientLength       { "transientLength" };
    inline const juce::String testSignalEnable      { "testSignalEnable" };
    inline const juce::String testSignalType        { "testSignalType" };
    inline const juce::String testSignalFreq        { "testSignalFreq" };
    inline const juce::String testSignalLevelDb     { "testSignalLevelDb" };
    inline const juce::String testSignalStereoMode  { "testSignalStereoMode" };
    inline const juce::String testSignalSweepRate   { "testSignalSweepRate" };
}

namespace ParameterNames
{
    /* Display names shown by the host. Only the IDs identify a parameter, so these can change
       without touching stored values. */
    inline const juce::String gain                  { "Gain" };
    inline const juce::String dryWet                { "Dry/Wet" };
    inline const juce::String bypass                { "Bypass" };
    inline const juce::String outputPrimaryEnable   { "mid" };
    inline const juce::String outputSecondaryEnable { "Side" };
    inline const juce::String transientLength       { "Transient Length" };
    inline const juce::String testSignalEnable      { "Test Signal" };
    inline const juce::String testSignalType        { "Test Type" };
    inline const juce::String testSignalFreq        { "Test Freq" };
    inline const juce::String testSignalLevelDb     { "Test Level" };
    inline const juce::String testSignalStereoMode  { "Stereo" };
    inline const juce::String testSignalSweepRate   { "Sweep Rate" };
}

namespace ParameterLabels
{
    /* Unit suffixes appended to values, most of them with a leading space. */
    inline const juce::String decibels       { " dB" };
    inline const juce::String percent        { "%" };
    inline const juce::String milliseconds   { " ms" };
    inline const juce::String hertz          { " Hz" };
    inline const juce::String decibelsFull   { " dBFS" };
    inline const juce::String secondsPerDecade { " s/dec" };
}

namespace ParameterChoices
{
    /* The position in each list is the index the choice parameter holds, and the first entry is
       the default. Reordering the list would change what stored indices mean. */
    inline const juce::StringArray testSignalTypes { "Sine", "Sweep", "White Noise", "Pink Noise", "Silence" };
    inline const juce::StringArray stereoModes { "Mono", "Anti-Phase", "L Only", "R Only", "Decorrelated", "Quadrature" };
}
