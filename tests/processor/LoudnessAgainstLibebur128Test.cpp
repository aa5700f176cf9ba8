#include "processor/LoudnessMeter.h"
#include "TestSignals.h"

#include <gtest/gtest.h>
#include <ebur128.h>

#include <functional>
#include <iostream>

// The meter against libebur128, an independent implementation, on the same signals.
namespace
{
    constexpr double meterRate = 48000.0;
    constexpr int meterBlock = 4800;
    constexpr int blocks = 253;   // the last gated integration then covers every momentary value

    /** libebur128 with every measurement on; one channel counts twice, as in the meter. */
    class Reference
    {
    public:
        explicit Reference (int numChannels)
            : state (ebur128_init (static_cast<unsigned> (numChannels), static_cast<unsigned long> (meterRate),
                                   EBUR128_MODE_M | EBUR128_MODE_S | EBUR128_MODE_I | EBUR128_MODE_LRA | EBUR128_MODE_SAMPLE_PEAK)),
              channels (numChannels)
        {
            if (numChannels == 1)
                ebur128_set_channel (state.get(), 0, EBUR128_DUAL_MONO);
        }

        void add (const juce::AudioBuffer<float>& buffer, int start, int length)
        {
            std::vector<float> interleaved (static_cast<size_t> (length * channels));
            for (int i = 0; i < length; ++i)
                for (int channel = 0; channel < channels; ++channel)
                    interleaved[static_cast<size_t> (i * channels + channel)] = buffer.getSample (channel, start + i);

            ebur128_add_frames_float (state.get(), interleaved.data(), static_cast<size_t> (length));
        }

        double read (int (*function) (ebur128_state*, double*)) const
        {
            double value = 0.0;
            EXPECT_EQ (function (state.get(), &value), EBUR128_SUCCESS);
            return value;
        }

        double samplePeakDb() const
        {
            double peak = 0.0;
            for (int channel = 0; channel < channels; ++channel)
            {
                double channelPeak = 0.0;
                ebur128_sample_peak (state.get(), static_cast<unsigned> (channel), &channelPeak);
                peak = std::max (peak, channelPeak);
            }
            return 20.0 * std::log10 (peak);
        }

    private:
        struct Destroy { void operator() (ebur128_state* s) const { ebur128_destroy (&s); } };
        std::unique_ptr<ebur128_state, Destroy> state;
        int channels;
    };

    /** A signal of the test, built block by block of 100 ms. */
    struct Signal
    {
        const char* name;
        int numChannels;
        std::function<float (int channel, int block, juce::Random&)> sample;
        double rangeTolerance = 1.0;   // libebur128 hops its range windows by 1 s, the meter by 100 ms
    };

    juce::AudioBuffer<float> render (const Signal& signal)
    {
        juce::AudioBuffer<float> buffer (signal.numChannels, blocks * meterBlock);
        juce::Random random (77);

        for (int i = 0; i < buffer.getNumSamples(); ++i)
            for (int channel = 0; channel < signal.numChannels; ++channel)
                buffer.setSample (channel, i, signal.sample (channel, i, random));

        return buffer;
    }

    float noiseAt (float level, juce::Random& random) { return level * (2.0f * random.nextFloat() - 1.0f); }

    /** A 100 Hz square wave at a level in dBFS, louder than full scale as a host may send. */
    float loudSquareAt (float levelDb, int i)
    {
        return (i / 240) % 2 == 0 ? juce::Decibels::decibelsToGain (levelDb) : -juce::Decibels::decibelsToGain (levelDb);
    }

    const Signal signals[] {
        { "noise with level steps", 2, [] (int, int i, juce::Random& r)
          {
              const float levels[] { 0.3f, 0.05f, 0.5f, 0.02f, 0.2f };
              return noiseAt (levels[(i / (5 * meterBlock * 10)) % 5], r);
          } },
        { "tone bursts", 2, [] (int channel, int i, juce::Random&)
          {
              const bool on = (i / 24000) % 2 == 0;
              const float level = 0.5f / static_cast<float> (1 + (i / 240000));
              return on ? level * static_cast<float> (std::sin (juce::MathConstants<double>::twoPi * (440.0 + 220.0 * channel) * i / meterRate)) : 0.0f;
          } },
        // Gaps shorter than the 3 s window between loud passages, so that the low end of the range
        // is the quiet passage for any window hop (libebur128 hops its range windows by 1 s).
        { "silence gaps", 2, [] (int, int i, juce::Random& r)
          {
              const int second = i / static_cast<int> (meterRate);
              return second < 8 || (second >= 10 && second < 15) || second >= 23 ? noiseAt (0.4f, r)
                   : second >= 15 ? noiseAt (0.05f, r) : 0.0f;
          } },
        { "one channel", 1, [] (int, int i, juce::Random& r)
          {
              return noiseAt (i < 12 * 48000 ? 0.25f : 0.05f, r);
          } },
        // Levels above +30 LUFS, each step of the programme held for the whole 3 s window.
        { "square waves at +45, then +30 dBFS", 2, [] (int, int i, juce::Random&)
          {
              return loudSquareAt (i < 12 * 48000 ? 45.0f : 30.0f, i);
          }, 0.1 },
        { "square waves at +40, then +50 dBFS", 2, [] (int, int i, juce::Random&)
          {
              return loudSquareAt (i < 12 * 48000 ? 40.0f : 50.0f, i);
          }, 0.1 },
    };
}

TEST (LoudnessAgainstLibebur128, AgreesOnLoudnessRangeAndPeaks)
{
    for (const auto& signal : signals)
    {
        SCOPED_TRACE (signal.name);
        const auto buffer = render (signal);

        LoudnessMeter meter;
        meter.prepare (meterRate);
        TestSignals::forEachBlock (buffer, 512, [&meter] (const juce::AudioBuffer<float>& block) { meter.process (block); });

        Reference whole (signal.numChannels), lastThreeSeconds (signal.numChannels);
        whole.add (buffer, 0, buffer.getNumSamples());
        lastThreeSeconds.add (buffer, buffer.getNumSamples() - 30 * meterBlock, 30 * meterBlock);

        EXPECT_NEAR (meter.getIntegratedLufs(), whole.read (ebur128_loudness_global), 0.01);
        EXPECT_NEAR (meter.getLoudnessRange(), whole.read (ebur128_loudness_range), signal.rangeTolerance);
        EXPECT_NEAR (meter.getMomentaryLufs(), whole.read (ebur128_loudness_momentary), 0.01);
        EXPECT_NEAR (meter.getShortTermLufs(), whole.read (ebur128_loudness_shortterm), 0.01);
        EXPECT_NEAR (meter.getMaxPeakDb(), whole.samplePeakDb(), 1.0e-4);
        EXPECT_NEAR (meter.getShortTermPeakDb(), lastThreeSeconds.samplePeakDb(), 1.0e-4);
    }
}

// Integrated loudness and range cover the whole programme, also past an hour and half an hour.
// A 1 kHz tone repeats every 100 ms block exactly, so each level is one block played again and
// again.
TEST (LoudnessAgainstLibebur128, WholeProgrammesOfAnyLength)
{
    constexpr double rate = meterRate;
    constexpr int block = meterBlock;

    struct Passage { int minutes; double levelDb; };
    struct Programme { const char* name; std::vector<Passage> passages; };
    const Programme programmes[] {
        { "12 min loud, then 58 min 10 dB down", { { 12, -14.0 }, { 58, -24.0 } } },
        { "6 min quiet, then 29 min 10 dB up", { { 6, -30.0 }, { 29, -20.0 } } },
    };

    for (const auto& programme : programmes)
    {
        SCOPED_TRACE (programme.name);
        LoudnessMeter meter;
        meter.prepare (rate);
        auto* reference = ebur128_init (2, static_cast<unsigned long> (rate), EBUR128_MODE_I | EBUR128_MODE_LRA);

        for (const auto& passage : programme.passages)
        {
            const auto tone = TestSignals::toneSegments (rate, 1000.0, { { 0.1, passage.levelDb } });
            std::vector<float> interleaved;
            for (int i = 0; i < block; ++i)
                interleaved.insert (interleaved.end(), { tone.getSample (0, i), tone.getSample (1, i) });

            for (int b = 0; b < passage.minutes * 600; ++b)
            {
                meter.process (tone);
                ebur128_add_frames_float (reference, interleaved.data(), static_cast<size_t> (block));
            }
        }

        double integrated = 0.0, loudnessRange = 0.0;
        ebur128_loudness_global (reference, &integrated);
        ebur128_loudness_range (reference, &loudnessRange);
        ebur128_destroy (&reference);

        EXPECT_NEAR (meter.getIntegratedLufs(), integrated, 0.01);
        EXPECT_NEAR (meter.getLoudnessRange(), loudnessRange, 0.1);
        EXPECT_NEAR (loudnessRange, 10.0, 0.1) << "the programme's range";
    }
}

// The calibration tone of BS.1770: a 0 dBFS 997 Hz sine in one channel reads -3.01 LUFS. At 44.1
// and 48 kHz the filters are the standard's own; at higher rates the bilinear filters read a
// little lower, as libebur128's do.
TEST (LoudnessAgainstLibebur128, FullScaleToneInOneChannelReadsMinusThreePointZeroOne)
{
    for (const double rate : { 44100.0, 48000.0, 96000.0, 192000.0 })
    {
        SCOPED_TRACE (rate);
        auto tone = TestSignals::toneSegments (rate, 997.0, { { 3.0, 0.0 } });
        tone.clear (1, 0, tone.getNumSamples());

        LoudnessMeter meter;
        meter.prepare (rate);
        TestSignals::forEachBlock (tone, 512, [&meter] (const juce::AudioBuffer<float>& block) { meter.process (block); });

        auto* reference = ebur128_init (2, static_cast<unsigned long> (rate), EBUR128_MODE_S);
        std::vector<float> interleaved (static_cast<size_t> (2 * tone.getNumSamples()));
        for (int i = 0; i < tone.getNumSamples(); ++i)
            interleaved[static_cast<size_t> (2 * i)] = tone.getSample (0, i);
        ebur128_add_frames_float (reference, interleaved.data(), static_cast<size_t> (tone.getNumSamples()));
        double expected = 0.0;
        ebur128_loudness_shortterm (reference, &expected);
        ebur128_destroy (&reference);

        const double reading = meter.getShortTermLufs();
        std::cout << "997 Hz at " << rate << " Hz: " << reading << " LUFS, libebur128 " << expected << "\n";

        if (rate <= 48000.0)
            EXPECT_NEAR (reading, -3.01, 0.005);
        else
            EXPECT_LT (std::min (std::abs (reading + 3.01), std::abs (reading - expected)), 0.01);
    }
}
