#include "support/ProcessorFixture.h"
#include "TestSignals.h"

#include <cmath>
#include <functional>
#include <limits>

namespace
{
    void fillSine (juce::AudioBuffer<float>& buffer, double frequency, double samplesPerSecond, float amplitude, int& position)
    {
        for (int i = 0; i < buffer.getNumSamples(); ++i, ++position)
        {
            const auto value = amplitude * static_cast<float> (std::sin (2.0 * juce::MathConstants<double>::pi * frequency * position / samplesPerSecond));
            for (int c = 0; c < buffer.getNumChannels(); ++c)
                buffer.setSample (c, i, value);
        }
    }
}

// What the host hears: the listening chain runs after the views, driven by the parameters.
class ProcessorListeningChainTest : public ProcessorFixture
{
protected:
    /** Plays `seconds` of a sine through the processor and returns the last block's output. */
    juce::AudioBuffer<float> play (double seconds, double frequency = 997.0, float amplitude = 0.5f)
    {
        juce::AudioBuffer<float> buffer (2, defaultBlock);
        const int blocks = static_cast<int> (seconds * defaultRate / defaultBlock);
        for (int b = 0; b < blocks; ++b)
        {
            fillSine (buffer, frequency, defaultRate, amplitude, position);
            processor.processBlock (buffer, midi);
        }
        return buffer;
    }

    int position = 0;
};

TEST_F (ProcessorListeningChainTest, DefaultsPassTheInputThrough)
{
    prepare();
    const auto out = play (0.1);
    juce::AudioBuffer<float> expected (2, defaultBlock);
    int start = position - defaultBlock;
    fillSine (expected, 997.0, defaultRate, 0.5f, start);

    for (int i = 0; i < defaultBlock; ++i)
        ASSERT_NEAR (out.getSample (0, i), expected.getSample (0, i), 1e-5f) << i;
}

TEST_F (ProcessorListeningChainTest, GainParameterReachesTheOutput)
{
    prepare();
    setParameter (ParameterIds::gain, -6.0f);
    const auto out = play (0.2);

    EXPECT_NEAR (out.getMagnitude (0, 0, defaultBlock), 0.5f * std::pow (10.0f, -6.0f / 20.0f), 2e-3f);
}

TEST_F (ProcessorListeningChainTest, BypassPassesTheInputBitForBit)
{
    prepare();
    setParameter (ParameterIds::gain, -20.0f);
    setParameter (ParameterIds::bypass, 1.0f);

    juce::AudioBuffer<float> buffer (2, defaultBlock), copy (2, defaultBlock);
    fillSine (buffer, 440.0, defaultRate, 0.3f, position);
    copy.makeCopyOf (buffer);
    processor.processBlock (buffer, midi);

    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < defaultBlock; ++i)
            ASSERT_EQ (buffer.getSample (c, i), copy.getSample (c, i));
}

TEST_F (ProcessorListeningChainTest, ChannelModeAndOutputSwitchesShapeWhatIsHeard)
{
    prepare();
    // Identical channels: all mid, no side. Left/Right with the right channel off leaves the left.
    processor.setChannelMode (1);
    setParameter (ParameterIds::outputSecondaryEnable, 0.0f);
    const auto out = play (0.1);

    EXPECT_NEAR (out.getMagnitude (0, 0, defaultBlock), 0.5f, 1e-3f);
    EXPECT_LT (out.getMagnitude (1, 0, defaultBlock), 1e-6f);

    // An unknown mode plays Mid/Side: the mid alone still carries all of this signal.
    processor.setChannelMode (7);
    const auto midOnly = play (0.1);
    EXPECT_NEAR (midOnly.getMagnitude (0, 0, defaultBlock), 0.5f, 1e-3f);
    EXPECT_NEAR (midOnly.getMagnitude (1, 0, defaultBlock), 0.5f, 1e-3f);
}

TEST_F (ProcessorListeningChainTest, AuditionProbeFiltersWhatIsHeard)
{
    prepare();
    processor.setAuditionBandPass (true, 4000.0f, 10.0f);
    const auto far = play (0.3, 200.0);
    EXPECT_LT (far.getMagnitude (0, 0, defaultBlock), 0.01f);

    processor.setAuditionBandPass (false, 4000.0f, 10.0f);
    const auto open = play (0.1, 200.0);
    EXPECT_GT (open.getMagnitude (0, 0, defaultBlock), 0.45f);

    processor.setAuditionFilter (true, 200.0f, 2.0f, true);
    const auto notched = play (0.3, 200.0);
    EXPECT_LT (notched.getMagnitude (0, 0, defaultBlock), 0.01f);
}

TEST_F (ProcessorListeningChainTest, PeaksAndLoudnessAreReadThroughTheProcessor)
{
    EXPECT_EQ (processor.getMidPeakDb(), -100.0f);
    EXPECT_EQ (processor.getShortTermLufs(), -100.0f);

    prepare();
    // A 997 Hz sine at -18 dBFS on both channels reads -18.00 LUFS short-term.
    play (3.5, 997.0, std::pow (10.0f, -18.0f / 20.0f));

    EXPECT_NEAR (processor.getShortTermLufs(), -18.0f, 0.05f);
    EXPECT_NEAR (processor.getMidPeakDb(), -18.0f, 0.05f);
    EXPECT_LT (processor.getSidePeakDb(), -90.0f);

    std::vector<float> history (100);
    EXPECT_GT (processor.copyLufsHistory (history.data(), 100), 0);

    // After a quieter passage the maximum still holds the loud one, until a reset.
    play (4.0, 997.0, std::pow (10.0f, -30.0f / 20.0f));
    EXPECT_NEAR (processor.getMaxShortTermLufs(), -18.0f, 0.1f);

    processor.requestLufsReset();
    play (3.2, 997.0, std::pow (10.0f, -30.0f / 20.0f));
    EXPECT_NEAR (processor.getMaxShortTermLufs(), -30.0f, 0.1f);
    EXPECT_NEAR (processor.getIntegratedLufs(), -30.0f, 0.1f);
}

TEST_F (ProcessorListeningChainTest, RestoredGainReachesTheChain)
{
    prepare();
    setParameter (ParameterIds::gain, -12.0f);
    const auto saved = saveState();

    QuarvaneAudioProcessor restored;
    restored.setRateAndBufferSizeDetails (defaultRate, defaultBlock);
    restored.prepareToPlay (defaultRate, defaultBlock);
    restored.setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));

    juce::AudioBuffer<float> buffer (2, defaultBlock);
    for (int b = 0; b < 20; ++b)
    {
        fillSine (buffer, 997.0, defaultRate, 0.5f, position);
        restored.processBlock (buffer, midi);
    }

    EXPECT_NEAR (buffer.getMagnitude (0, 0, defaultBlock), 0.5f * std::pow (10.0f, -12.0f / 20.0f), 2e-3f);
}

// The meters as a host drives them: through the processor, in host blocks of any size.
class ProcessorMeteringTest : public ProcessorFixture
{
protected:
    /** Plays a sample function (of the frame index from its start) on both channels. */
    void playFrames (int numFrames, const std::function<float (int)>& sample)
    {
        juce::AudioBuffer<float> buffer (2, defaultBlock);

        for (int start = 0; start < numFrames; start += defaultBlock)
        {
            const int length = juce::jmin (defaultBlock, numFrames - start);
            buffer.setSize (2, length, false, false, true);

            for (int i = 0; i < length; ++i)
            {
                const float value = sample (start + i);
                buffer.setSample (0, i, value);
                buffer.setSample (1, i, value);
            }

            processor.processBlock (buffer, midi);
        }
    }

    /** The 1 kHz sine at 0.1 peak, phase continuous from call to call. */
    void playSine (double seconds)
    {
        playFrames (static_cast<int> (seconds * defaultRate), [this] (int) { return sineAt (sinePosition++); });
    }

    static float sineAt (int index)
    {
        return static_cast<float> (0.1 * std::sin (juce::MathConstants<double>::twoPi * 1000.0 * index / defaultRate));
    }

    int sinePosition = 0;
};

// Any finite sample, however large, is gone from momentary and short-term one window after it
// passed; the integrated value and the maxima show it as a number, and after Reset every reading
// is the sine's again. An overflowing growth ends in infinite samples, which leave no trace.
TEST_F (ProcessorMeteringTest, BurstsLeaveNoLastingTrace)
{
    const auto squareAt = [] (double levelDb)
    {
        return [amplitude = std::pow (10.0, levelDb / 20.0)] (int i)
        {
            return static_cast<float> ((i / 240) % 2 == 0 ? amplitude : -amplitude);
        };
    };

    struct Burst { const char* name; int frames; std::function<float (int)> sample; };
    const Burst bursts[] {
        { "+100 dBFS square", 9600, squareAt (100.0) },
        { "+160 dBFS square", 9600, squareAt (160.0) },
        { "+400 dBFS square", 9600, squareAt (400.0) },
        // x 1.0005 per sample until float overflows (after about 3.8 s), then silence.
        { "overflowing growth", 240000, [] (int i)
          {
              const double value = i < 192000 ? std::pow (1.0005, i) * 0.1 * std::sin (0.1 * i) : 0.0;
              constexpr float largest = std::numeric_limits<float>::max(), infinite = std::numeric_limits<float>::infinity();
              return std::abs (value) <= largest ? static_cast<float> (value) : (value > 0.0 ? infinite : -infinite);
          } },
    };

    const double sineLufs = TestSignals::stereoSineLufsAt48k (1000.0, -20.0);

    for (const auto& burst : bursts)
    {
        SCOPED_TRACE (burst.name);
        prepare();
        sinePosition = 0;
        playFrames (burst.frames, burst.sample);

        playSine (1.0);
        EXPECT_NEAR (processor.getMomentaryLufs(), sineLufs, 0.01) << "one momentary window after the burst";
        playSine (2.6);
        EXPECT_NEAR (processor.getShortTermLufs(), sineLufs, 0.01) << "one short-term window after the burst";
        EXPECT_NEAR (processor.getMomentaryLufs(), sineLufs, 0.01);

        for (const float shown : { processor.getIntegratedLufs(), processor.getMaxMomentaryLufs(),
                                   processor.getMaxShortTermLufs(), processor.getMaxPeakDb() })
        {
            EXPECT_TRUE (std::isfinite (shown));
            EXPECT_GT (shown, sineLufs + 10.0) << "the burst shows";
        }

        // After a Reset the meter reads as a fresh one: a range needs 6 s of it.
        processor.requestLufsReset();
        playSine (6.0);

        for (const float reading : { processor.getMomentaryLufs(), processor.getShortTermLufs(), processor.getIntegratedLufs(),
                                     processor.getMaxMomentaryLufs(), processor.getMaxShortTermLufs() })
            EXPECT_NEAR (reading, sineLufs, 0.01) << "after Reset";

        EXPECT_NEAR (processor.getMaxPeakDb(), -20.0f, 0.01);
        EXPECT_NEAR (processor.getShortTermPeakDb(), -20.0f, 0.01);
        EXPECT_NEAR (processor.getLoudnessRange(), 0.0f, 0.01);
    }
}

// A host may send more frames than it announced (offline renders): the peaks take all of them,
// not only the last piece that the processor cut the call into.
TEST_F (ProcessorMeteringTest, PeaksTakeEveryFrameOfAnOversizedHostBlock)
{
    prepare();
    juce::AudioBuffer<float> buffer (2, 8 * defaultBlock);

    for (int i = 0; i < buffer.getNumSamples(); ++i)
    {
        const float scale = i < 7 * defaultBlock ? 1.0f : 0.01f;   // the last piece is 40 dB down
        buffer.setSample (0, i, 0.9f * scale);
        buffer.setSample (1, i, 0.3f * scale);
    }

    processor.processBlock (buffer, midi);

    EXPECT_NEAR (processor.getMidPeakDb(), 20.0 * std::log10 (0.6), 1.0e-4);
    EXPECT_NEAR (processor.getSidePeakDb(), 20.0 * std::log10 (0.3), 1.0e-4);
}

// The standalone program's device starts, or comes back, in the middle of whatever plays: its
// output rises from silence in a straight line over the fade, then passes the input as before.
// A plug-in's output is not faded.
TEST_F (ProcessorListeningChainTest, StandaloneOutputFadesInEachTimeItsDeviceStarts)
{
    constexpr float level = 0.5f;
    const auto fadeLength = juce::roundToInt (defaultRate * OutputFadeIn::fadeSeconds);

    for (const auto standalone : { true, false })
    {
        juce::AudioProcessor::setTypeOfNextNewPlugin (standalone ? juce::AudioProcessor::wrapperType_Standalone
                                                                 : juce::AudioProcessor::wrapperType_Undefined);
        QuarvaneAudioProcessor started;
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);

        for (const auto startsAgain : { false, true })
        {
            started.setRateAndBufferSizeDetails (defaultRate, defaultBlock);
            started.prepareToPlay (defaultRate, defaultBlock);
            int sample = 0;

            for (int b = 0; b < 3; ++b)
            {
                juce::AudioBuffer<float> buffer (2, defaultBlock);
                buffer.clear();

                for (int c = 0; c < 2; ++c)
                    juce::FloatVectorOperations::fill (buffer.getWritePointer (c), level, defaultBlock);

                started.processBlock (buffer, midi);

                for (int i = 0; i < defaultBlock; ++i, ++sample)
                {
                    const auto expected = standalone ? level * juce::jmin (1.0f, static_cast<float> (sample) / static_cast<float> (fadeLength))
                                                     : level;
                    ASSERT_NEAR (buffer.getSample (0, i), expected, 1e-4f) << "standalone " << standalone << ", again " << startsAgain << ", sample " << sample;
                }
            }
        }
    }
}
