#include "processor/QuarvaneDSP.h"
#include "support/AllocationCounter.h"
#include "TestSignals.h"

#include <gtest/gtest.h>

#include <thread>

// Blocks run on one thread while another calls every setter (mode changes included) and a
// third polls every reading, as the editor does. The audio thread must neither allocate nor
// race, and its output must stay finite.
TEST (QuarvaneDSPConcurrency, SettersAndReadersRunBesideTheAudioThread)
{
    QuarvaneDSP chain;
    chain.prepare ({ 48000.0, 512, 2 });
    std::atomic<bool> finished { false };
    std::size_t audioAllocations = 0;
    bool outputFinite = true;

    std::thread audio ([&]
    {
        const auto source = TestSignals::noise (2, 512, 0.5f, 99);
        juce::AudioBuffer<float> block (2, 512);

        for (int i = 0; i < 2000; ++i)
        {
            block.makeCopyOf (source, true);
            const ScopedAllocationCount count;
            chain.process (block);
            audioAllocations += count.getCount();
            outputFinite = outputFinite && std::isfinite (block.getMagnitude (0, 512));
        }

        finished = true;
    });

    std::thread message ([&]
    {
        for (int i = 0; ! finished; ++i)
        {
            chain.setChannelModeStrategy (i % 4);
            chain.setGainDb (static_cast<float> (-(i % 40)));
            chain.setMix (static_cast<float> (i % 11) / 10.0f);
            chain.setBypass (i % 17 == 0);
            chain.setPrimaryOutputEnabled (i % 3 != 0);
            chain.setSecondaryOutputEnabled (i % 5 != 0);
            chain.setTransientLengthMs (0.1f + static_cast<float> (i % 100) / 10.0f);
            chain.setAuditionBandPass (i % 2 == 0, 100.0f + static_cast<float> (i % 50) * 100.0f, 2.0f);
            chain.setAuditionFilter (i % 3 == 0, 8000.0f - static_cast<float> (i % 50) * 100.0f, 0.7f, i % 4 == 0);

            if (i % 100 == 0)
                chain.getLoudnessMeter().requestLufsReset();

            std::this_thread::yield();
        }
    });

    std::thread reader ([&]
    {
        std::vector<float> history (3000);
        const auto& meter = chain.getLoudnessMeter();

        while (! finished)
        {
            const float readings[] { chain.getMidPeakDb(), chain.getSidePeakDb(), meter.getMomentaryLufs(), meter.getShortTermLufs(),
                                     meter.getIntegratedLufs(), meter.getLoudnessRange(), meter.getMaxPeakDb(), meter.getPeakToLoudnessRatio() };
            const int copied = meter.copyLufsHistory (history.data(), static_cast<int> (history.size()));
            EXPECT_TRUE (std::all_of (std::begin (readings), std::end (readings), [] (float r) { return std::isfinite (r); }));
            EXPECT_TRUE (copied >= 0 && copied <= 3000);
            std::this_thread::yield();
        }
    });

    audio.join();
    message.join();
    reader.join();

    EXPECT_EQ (audioAllocations, 0u);
    EXPECT_TRUE (outputFinite);
}
