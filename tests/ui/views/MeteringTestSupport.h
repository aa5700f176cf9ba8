#pragma once

#include "processor/ILufsSource.h"
#include "processor/LoudnessMeter.h"
#include "processor/TestSignals.h"
#include "ui/views/AudioVisualizerBase.h"

#include <cmath>
#include <utility>

// Helpers for the side-column panel tests: a loudness source to steer, stereo material, and
// feeding a view tick by tick.
namespace MeteringTest
{
    /** A loudness source whose readings the test sets; counts reset requests. */
    struct FakeLufsSource final : ILufsSource
    {
        float momentary = -100.0f, shortTerm = -100.0f, integrated = -100.0f, shortTermPeak = -100.0f,
              peakToShortTerm = 0.0f, range = -100.0f, maxMomentary = -100.0f, maxShortTerm = -100.0f,
              maxPeak = -100.0f, peakToLoudness = 0.0f;
        int resetRequests = 0;

        /** Takes every reading of a real meter. */
        void readFrom (const LoudnessMeter& meter)
        {
            momentary = meter.getMomentaryLufs();
            shortTerm = meter.getShortTermLufs();
            integrated = meter.getIntegratedLufs();
            shortTermPeak = meter.getShortTermPeakDb();
            peakToShortTerm = meter.getPeakToShortTermRatio();
            range = meter.getLoudnessRange();
            maxMomentary = meter.getMaxMomentaryLufs();
            maxShortTerm = meter.getMaxShortTermLufs();
            maxPeak = meter.getMaxPeakDb();
            peakToLoudness = meter.getPeakToLoudnessRatio();
        }

        float getMomentaryLufs() const override          { return momentary; }
        float getShortTermLufs() const override          { return shortTerm; }
        float getIntegratedLufs() const override         { return integrated; }
        float getShortTermPeakDb() const override        { return shortTermPeak; }
        float getPeakToShortTermRatio() const override   { return peakToShortTerm; }
        float getShortTermPeakHeadroom() const override  { return shortTermPeak > -100.0f ? -shortTermPeak : 0.0f; }
        float getLoudnessRange() const override          { return range; }
        float getMaxMomentaryLufs() const override       { return maxMomentary; }
        float getMaxShortTermLufs() const override       { return maxShortTerm; }
        float getMaxPeakDb() const override              { return maxPeak; }
        float getPeakToLoudnessRatio() const override    { return peakToLoudness; }
        int copyLufsHistory (float*, int) const override { return 0; }
        void requestLufsReset() override                 { ++resetRequests; }
    };

    /** A stereo buffer whose channels come from two functions of the frame index. */
    template <typename Left, typename Right>
    juce::AudioBuffer<float> stereo (int numFrames, Left&& left, Right&& right)
    {
        juce::AudioBuffer<float> buffer (2, numFrames);

        for (int i = 0; i < numFrames; ++i)
        {
            buffer.setSample (0, i, left (i));
            buffer.setSample (1, i, right (i));
        }

        return buffer;
    }

    /** Programme-like material: a few partials and some noise under a slow swell, the same in
        both channels ("mono"), partly independent ("wide") or inverted in one ("out of phase").
    */
    enum class Material { mono, wide, outOfPhase };

    inline juce::AudioBuffer<float> material (Material kind, int numFrames, double sampleRate = 48000.0)
    {
        const auto shared = TestSignals::noise (1, numFrames, 0.12f, 11);
        const auto apart = TestSignals::noise (2, numFrames, 0.25f, 12);

        const auto programme = [&] (int i)
        {
            const double t = i / sampleRate;
            const double swell = 0.55 + 0.45 * std::sin (juce::MathConstants<double>::twoPi * 0.2 * t);
            static constexpr std::pair<double, double> partials[] { { 110.0, 0.30 }, { 220.0, 0.15 }, { 330.0, 0.10 }, { 1760.0, 0.05 } };
            double sum = 0.0;

            for (const auto& [frequency, level] : partials)
                sum += level * std::sin (juce::MathConstants<double>::twoPi * frequency * t);

            return static_cast<float> (swell * sum) + shared.getSample (0, i);
        };

        switch (kind)
        {
            case Material::wide:
                return stereo (numFrames, [&] (int i) { return 0.6f * programme (i) + apart.getSample (0, i); },
                                          [&] (int i) { return 0.6f * programme (i) + apart.getSample (1, i); });
            case Material::outOfPhase:
                return stereo (numFrames, programme, [&] (int i) { return -programme (i); });
            case Material::mono:
            default:
                return stereo (numFrames, programme, programme);
        }
    }

    /** Hands the buffer to the view in blocks of `framesPerTick`, with one tick after each, as
        the timer would.
    */
    inline void feed (AudioVisualizerBase& view, const juce::AudioBuffer<float>& buffer, int framesPerTick = 1024)
    {
        TestSignals::forEachBlock (buffer, framesPerTick, [&view] (const juce::AudioBuffer<float>& block)
        {
            view.pushSamples (block);
            view.timerCallback();
        });
    }
}
