#include "processor/ParameterIds.h"
#include "processor/QuarvaneAudioProcessor.h"
#include "services/PresetManager.h"
#include "services/TemporaryUserHome.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

// A host may restore a state on a thread of its own while the person loads presets on the
// message thread, and two restores may meet: nothing races (the thread build checks), and what
// is left is whole, the one state's values or the other's.
TEST (ProcessorRestoreConcurrency, RestoresOnTwoThreadsBesidePresetLoadsOnTheMessageThread)
{
    const TemporaryUserHome home; // before the preset manager, which finds its folder through HOME
    QuarvaneAudioProcessor processor;
    PresetManager presets { processor.parameters };

    const auto setGain = [&processor] (float gainDb)
    {
        auto* gain = processor.parameters.getParameter (ParameterIds::gain);
        gain->setValueNotifyingHost (gain->convertTo0to1 (gainDb));
    };

    setGain (-6.0f);
    ASSERT_TRUE (presets.savePreset ("Between restores"));
    const auto preset = presets.findPreset ("Between restores");
    ASSERT_TRUE (preset.has_value());

    setGain (-12.0f);
    juce::MemoryBlock state;
    processor.getStateInformation (state);

    std::atomic<int> restoring { 2 };
    const auto restoreMany = [&processor, &state, &restoring]
    {
        for (int i = 0; i < 400; ++i)
            processor.setStateInformation (state.getData(), static_cast<int> (state.getSize()));

        --restoring;
    };

    std::thread first (restoreMany), second (restoreMany);

    while (restoring > 0)
        presets.loadPreset (*preset);

    first.join();
    second.join();

    const auto gain = processor.parameters.getRawParameterValue (ParameterIds::gain)->load();
    EXPECT_TRUE (juce::approximatelyEqual (gain, -6.0f) || juce::approximatelyEqual (gain, -12.0f)) << gain;
}
