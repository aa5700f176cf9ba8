/*
 * Builds the host's parameter list from the shared IDs and names. Helper functions wrap JUCE's
 * float, bool and choice parameters, each with ID version 1 and an automatable flag. The six chain
 * parameters are automatable, and the test-signal parameters are not. The test frequency uses a
 * custom mapping so that the normalised midpoint lands on 1 kHz.
 */
#include "processor/ParameterIds.h"
#include "processor/QuarvaneAudioProcessor.h"

#include <cmath>

namespace
{
    using Attributes = juce::AudioParameterFloatAttributes;

    std::unique_ptr<juce::AudioParameterFloat> makeFloat (const juce::String& id, const juce::String& name,
                                                          juce::NormalisableRange<float> range, float defaultValue,
                                                          const juce::String& label, bool automatable)
    {
        // The label is the unit suffix the host shows after the value.
        auto attributes = Attributes().withLabel (label).withAutomatable (automatable);

        // A continuous range would show seven decimals of float noise (1000 Hz as 999.9999390).
        if (range.interval == 0.0f)
            attributes = attributes.withStringFromValueFunction ([] (float value, int) { return juce::String (value, 1); });

        // Version 1 in every ParameterID. The attributes are moved in, so they carry the label and
        // any text function set above.
        return std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { id, 1 }, name, range, defaultValue,
                                                            std::move (attributes));
    }

    std::unique_ptr<juce::AudioParameterBool> makeBool (const juce::String& id, const juce::String& name,
                                                        bool defaultValue, bool automatable)
    {
        return std::make_unique<juce::AudioParameterBool> (juce::ParameterID { id, 1 }, name, defaultValue,
                                                           juce::AudioParameterBoolAttributes().withAutomatable (automatable));
    }

    std::unique_ptr<juce::AudioParameterChoice> makeChoice (const juce::String& id, const juce::String& name,
                                                            const juce::StringArray& choices)
    {
        // Choice parameters start at index 0 ("Sine" and "Mono") and are never automatable.
        return std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { id, 1 }, name, choices, 0,
                                                             juce::AudioParameterChoiceAttributes().withAutomatable (false));
    }

    /** The skew that puts 1 kHz at the middle of the 20 Hz .. 20 kHz range. */
    float testFrequencySkew()
    {
        // The skew solves ((1000 - 20) / (20000 - 20))^skew = 0.5. Since ln 0.5 ≈ -0.693 and
        // ln(980 / 19980) ≈ -3.015, the skew comes out at about 0.23.
        return static_cast<float> (std::log (0.5) / std::log (980.0 / 19980.0));
    }

    /** 20 Hz .. 20 kHz with that skew, mapped in double precision. JUCE's float mapping is not
        exact both ways, so a frequency saved and restored moved a little at every round trip;
        these two are exact inverses at the values they produce. */
    juce::NormalisableRange<float> testFrequencyRange()
    {
        const auto skew = static_cast<double> (testFrequencySkew());

        juce::NormalisableRange<float> range (20.0f, 20000.0f,
            [skew] (float start, float end, float proportion)
            {
                // Clamping keeps the proportion in 0..1. At 0, log(0) is minus infinity and exp of
                // it is 0, so the result is exactly 20 Hz.
                const auto p = juce::jlimit (0.0, 1.0, static_cast<double> (proportion));
                // Inverse of the other mapping. At a proportion of 0.5, 0.5^(1/0.23) ≈ 0.049, and
                // 20 + 19980 × 0.049 ≈ 1000 Hz.
                return static_cast<float> (start + (end - start) * std::exp (std::log (p) / skew));
            },
            [skew] (float start, float end, float value)
            {
                // Values outside 20..20000 clamp to 0 or 1 before the power is taken, so the
                // proportion never leaves range.
                const auto p = juce::jlimit (0.0, 1.0, (static_cast<double> (value) - start) / (static_cast<double> (end) - start));
                return static_cast<float> (std::pow (p, skew));
            });

        // The lambdas do the mapping, and the skew field records the same value they use.
        range.skew = static_cast<float> (skew);
        return range;
    }
}

juce::AudioProcessorValueTreeState::ParameterLayout QuarvaneAudioProcessor::createParameterLayout()
{
    namespace id = ParameterIds;
    namespace name = ParameterNames;
    namespace label = ParameterLabels;

    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    // Range braces read start, end, interval, skew; a skew of 1 is linear. Dry/wet runs from 0 to
    // 100 and the listener divides it by 100.
    layout.add (makeFloat (id::gain, name::gain, { -60.0f, 12.0f, 0.1f, 1.0f }, 0.0f, label::decibels, true),
                makeFloat (id::dryWet, name::dryWet, { 0.0f, 100.0f, 1.0f, 1.0f }, 100.0f, label::percent, true),
                makeBool (id::bypass, name::bypass, false, true),
                makeBool (id::outputPrimaryEnable, name::outputPrimaryEnable, true, true),
                makeBool (id::outputSecondaryEnable, name::outputSecondaryEnable, true, true),
                makeFloat (id::transientLength, name::transientLength, { 0.1f, 10.0f, 0.1f, 1.0f }, 1.0f, label::milliseconds, true),
                makeBool (id::testSignalEnable, name::testSignalEnable, false, false),
                makeChoice (id::testSignalType, name::testSignalType, ParameterChoices::testSignalTypes),
                makeFloat (id::testSignalFreq, name::testSignalFreq, testFrequencyRange(), 1000.0f, label::hertz, false),
                makeFloat (id::testSignalLevelDb, name::testSignalLevelDb, { -60.0f, 0.0f, 0.1f, 1.0f }, -18.0f, label::decibelsFull, false),
                makeChoice (id::testSignalStereoMode, name::testSignalStereoMode, ParameterChoices::stereoModes),
                makeFloat (id::testSignalSweepRate, name::testSignalSweepRate, { 1.0f, 60.0f, 0.5f, 1.0f }, 10.0f, label::secondsPerDecade, false));

    return layout;
}
