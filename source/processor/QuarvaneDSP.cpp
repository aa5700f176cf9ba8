#include "processor/QuarvaneDSP.h"

#include "processor/LRStereoStrategy.h"
#include "processor/MidSideStrategy.h"
#include "processor/MonoSumStrategy.h"
#include "processor/TonalTransientStrategy.h"

namespace
{
    constexpr float noPeak = -100.0f;
    constexpr double outputGainRampSeconds = 0.05;
    constexpr double weightRampSeconds = 0.01;
    constexpr float minimumTransientMs = 0.1f;
    constexpr float maximumTransientMs = 10.0f;

    float peakToDb (float peak) noexcept
    {
        return peak > 0.0f ? juce::jmax (noPeak, 20.0f * std::log10 (peak)) : noPeak;
    }
}

QuarvaneDSP::QuarvaneDSP()
{
    mixer.setMixingRule (juce::dsp::DryWetMixingRule::linear);
    gainStage.setRampDurationSeconds (0.0);
}

QuarvaneDSP::~QuarvaneDSP()
{
    delete pendingStrategy.exchange (nullptr);
    delete retiredStrategy.exchange (nullptr);
}

std::unique_ptr<IChannelModeStrategy> QuarvaneDSP::createStrategy (int channelMode)
{
    switch (channelMode)
    {
        case 1:  return std::make_unique<LRStereoStrategy>();
        case 2:  return std::make_unique<TonalTransientStrategy>();
        case 3:  return std::make_unique<MonoSumStrategy>();
        default: return std::make_unique<MidSideStrategy>();
    }
}

float QuarvaneDSP::fastCoefficientFor (double sampleRate, float lengthMs) noexcept
{
    return static_cast<float> (1.0 - std::exp (-1.0 / (sampleRate * lengthMs / 1000.0)));
}

juce::dsp::ProcessSpec QuarvaneDSP::getPreparedSpec() const noexcept
{
    return { preparedSampleRate.load(), preparedBlockSize.load(), preparedChannels.load() };
}

//==============================================================================
void QuarvaneDSP::prepare (const juce::dsp::ProcessSpec& newSpec)
{
    spec = newSpec;
    preparedSampleRate.store (spec.sampleRate);
    preparedBlockSize.store (spec.maximumBlockSize);
    preparedChannels.store (spec.numChannels);
    const juce::dsp::ProcessSpec internal { spec.sampleRate, juce::jmax (1u, spec.maximumBlockSize), juce::jmax (1u, spec.numChannels) };
    const float gain = gainLinear.load();

    gainStage.prepare (internal);
    gainStage.setGainLinear (gain);
    mixInEffect = mix.load();
    mixer.setWetMixProportion (mixInEffect);
    mixer.prepare (internal);

    primaryGain.reset (spec.sampleRate, weightRampSeconds);
    primaryGain.setCurrentAndTargetValue (primaryOn.load() ? 1.0f : 0.0f);
    secondaryGain.reset (spec.sampleRate, weightRampSeconds);
    secondaryGain.setCurrentAndTargetValue (secondaryOn.load() ? 1.0f : 0.0f);
    outputGain.reset (spec.sampleRate, outputGainRampSeconds);
    outputGain.setCurrentAndTargetValue (gain);

    auditionA.prepare (internal);
    auditionB.prepare (internal);

    {
        const std::lock_guard<std::mutex> changing (strategyChange);
        delete pendingStrategy.exchange (nullptr);
        delete retiredStrategy.exchange (nullptr);
        activeStrategy = createStrategy (mode.load());
        activeStrategy->prepare (spec);
    }

    fastEnvelope = slowEnvelope = 0.0f;
    transientLengthInEffect = transientLengthMs.load();
    fastCoeff = fastCoefficientFor (spec.sampleRate, transientLengthInEffect);
    loudness.prepare (spec.sampleRate);
    prepared.store (true);
}

void QuarvaneDSP::reset()
{
    if (! prepared.load())
        return;

    fastEnvelope = slowEnvelope = 0.0f;
    gainStage.reset();
    mixer.reset();
    auditionA.reset();
    auditionB.reset();
    activeStrategy->reset();
}

//==============================================================================
void QuarvaneDSP::setChannelModeStrategy (int newMode)
{
    const std::lock_guard<std::mutex> changing (strategyChange);
    mode.store (newMode);
    auto next = createStrategy (newMode);

    if (prepared.load())
        next->prepare (getPreparedSpec());

    // A strategy that the audio thread never took up is freed here. The retired one is freed
    // after the new one is published: the audio thread retires its strategy before it takes
    // the pending one, so whatever it retired before this point is freed here, and whatever it
    // retires later comes with taking up the strategy just published.
    delete pendingStrategy.exchange (next.release());
    delete retiredStrategy.exchange (nullptr);
}

void QuarvaneDSP::setGainDb (float gainDb)
{
    gainLinear.store (juce::Decibels::decibelsToGain (gainDb, -100.0f));
}

// Written so that a value that is not a number falls to the lower limit (jlimit lets it through).
void QuarvaneDSP::setMix (float wetProportion)
{
    mix.store (wetProportion >= 0.0f ? juce::jmin (wetProportion, 1.0f) : 0.0f);
}

void QuarvaneDSP::setTransientLengthMs (float lengthMs)
{
    transientLengthMs.store (lengthMs >= minimumTransientMs ? juce::jmin (lengthMs, maximumTransientMs) : minimumTransientMs);
}

void QuarvaneDSP::setAuditionBandPass (bool enabled, float frequencyHz, float q)
{
    auditionA.setParameters (enabled, frequencyHz, q, false);
}

void QuarvaneDSP::setAuditionFilter (bool enabled, float frequencyHz, float q, bool reject)
{
    auditionB.setParameters (enabled, frequencyHz, q, reject);
}

//==============================================================================
void QuarvaneDSP::process (juce::AudioBuffer<float>& buffer, bool continuesBlock)
{
    if (! prepared.load() || bypass.load())
        return;

    takePendingStrategy();
    measurePeaks (buffer, continuesBlock);
    takeTargets();

    ChannelModeState state { primaryOn.load(), secondaryOn.load(), primaryGain, secondaryGain,
                             fastCoeff, slowCoeff, fastEnvelope, slowEnvelope };

    const auto numChannels = juce::jmin (buffer.getNumChannels(), static_cast<int> (spec.numChannels));
    const auto numSamples = buffer.getNumSamples();
    const juce::dsp::AudioBlock<float> whole (buffer.getArrayOfWritePointers(), static_cast<size_t> (numChannels), static_cast<size_t> (numSamples));
    const auto chunkSize = static_cast<size_t> (juce::jmax (1u, spec.maximumBlockSize));

    if (numChannels > 0)
        for (size_t offset = 0; offset < whole.getNumSamples(); offset += chunkSize)
            processChunk (whole.getSubBlock (offset, juce::jmin (chunkSize, whole.getNumSamples() - offset)), state);

    // The meter hears what the host hears: the channels that the chain has processed.
    if (numChannels == buffer.getNumChannels())
        loudness.process (buffer);
    else
        loudness.process (juce::AudioBuffer<float> (buffer.getArrayOfWritePointers(), numChannels, numSamples));
}

void QuarvaneDSP::takePendingStrategy() noexcept
{
    // Only this thread fills the retired slot and empties the pending one, so an empty retired
    // slot stays empty, and a pending strategy stays there (or is replaced by a newer one),
    // until this thread acts. The active strategy is retired first and the pending slot read
    // after: a change published meanwhile is then taken up here, never left behind a full
    // retired slot.
    if (retiredStrategy.load() != nullptr || pendingStrategy.load() == nullptr)
        return;

    retiredStrategy.store (activeStrategy.release());
    activeStrategy.reset (pendingStrategy.exchange (nullptr));
    jassert (activeStrategy != nullptr);
}

void QuarvaneDSP::takeTargets() noexcept
{
    if (const float length = transientLengthMs.load(); length != transientLengthInEffect)
    {
        transientLengthInEffect = length;
        fastCoeff = fastCoefficientFor (spec.sampleRate, length);
    }

    if (const float gain = gainLinear.load(); gain != outputGain.getTargetValue())
    {
        outputGain.setTargetValue (gain);
        gainStage.setGainLinear (gain);
    }

    if (const float wet = mix.load(); wet != mixInEffect)
    {
        mixInEffect = wet;
        mixer.setWetMixProportion (wet);
    }
}

void QuarvaneDSP::measurePeaks (const juce::AudioBuffer<float>& input, bool continuesBlock) noexcept
{
    if (input.getNumChannels() < 2)
        return;

    using Vector = juce::FloatVectorOperations;
    const float* left = input.getReadPointer (0);
    const float* right = input.getReadPointer (1);
    std::array<float, 256> scratch;
    float mid = continuesBlock ? midPeak : 0.0f, side = continuesBlock ? sidePeak : 0.0f;

    // max |L + R| and max |L - R|, a vectorised chunk at a time.
    const auto largestMagnitude = [&scratch] (int length)
    {
        const auto extremes = Vector::findMinAndMax (scratch.data(), length);
        return juce::jmax (extremes.getEnd(), -extremes.getStart());
    };

    for (int start = 0; start < input.getNumSamples(); start += static_cast<int> (scratch.size()))
    {
        const int length = juce::jmin (static_cast<int> (scratch.size()), input.getNumSamples() - start);
        Vector::add (scratch.data(), left + start, right + start, length);
        mid = juce::jmax (mid, largestMagnitude (length));
        Vector::subtract (scratch.data(), left + start, right + start, length);
        side = juce::jmax (side, largestMagnitude (length));
    }

    midPeak = mid;
    sidePeak = side;
    midPeakDb.store (peakToDb (mid * 0.5f));
    sidePeakDb.store (peakToDb (side * 0.5f));
}

void QuarvaneDSP::processChunk (const juce::dsp::AudioBlock<float>& block, ChannelModeState& state) noexcept
{
    mixer.pushDrySamples (block);
    applyOutputGain (block);
    mixer.mixWetSamples (block);
    auditionA.process (block);
    auditionB.process (block);
    activeStrategy->process (block, state);
}

void QuarvaneDSP::applyOutputGain (const juce::dsp::AudioBlock<float>& block) noexcept
{
    // While a new gain ramps in, every sample takes one step of the 50 ms ramp.
    if (outputGain.isSmoothing())
        block.multiplyBy (outputGain);
    else
    {
        auto target = block;
        gainStage.process (juce::dsp::ProcessContextReplacing<float> (target));
    }
}
