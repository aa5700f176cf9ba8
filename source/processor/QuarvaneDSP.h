#pragma once

#include "processor/AuditionFilter.h"
#include "processor/IChannelModeStrategy.h"
#include "processor/IDSPProcessor.h"
#include "processor/LoudnessMeter.h"

#include <atomic>
#include <memory>
#include <mutex>

/** The listening chain: output gain with a dry/wet mix, the two audition stages of the
    spectrum's probe, and the channel-mode strategy that lets the listener hear only the
    primary or the secondary part of the signal. It also takes the mid and side peaks of its
    input and measures the loudness of its output.

    Setters store atomics; the audio thread takes them up at the start of each block and alone
    advances the ramps and derives the envelope coefficient. A new channel-mode strategy is made
    on the thread that changes the mode (the message thread, or a host's restore on any thread
    but the audio thread) and handed over through an atomic pending slot; the audio thread parks
    the one it replaces in an atomic retired slot, and the next change (or the destructor) frees
    it, so the audio thread never allocates or frees.

    A mix or transient length that is not a number reads as its lower limit, as the audition
    settings do.
*/
class QuarvaneDSP final : public IDSPProcessor
{
public:
    QuarvaneDSP();
    ~QuarvaneDSP() override;

    float getMidPeakDb() const override       { return midPeakDb.load(); }
    float getSidePeakDb() const override      { return sidePeakDb.load(); }

    void prepare (const juce::dsp::ProcessSpec& spec) override;

    /** Processes blocks of any length, in chunks of the prepared maximum block size. Channels
        beyond the prepared count pass unchanged and are not measured.
    */
    void process (juce::AudioBuffer<float>& buffer) override    { process (buffer, false); }

    /** The same, for one piece of a host block that its caller cuts up: with continuesBlock the
        mid and side peaks also take the pieces processed since the last one without it, so they
        cover the whole host block.
    */
    void process (juce::AudioBuffer<float>& buffer, bool continuesBlock);
    void reset() override;

    void setChannelModeStrategy (int mode) override;
    void setGainDb (float gainDb) override;
    void setMix (float wetProportion) override;
    void setBypass (bool shouldBypass) override                { bypass.store (shouldBypass); }
    void setPrimaryOutputEnabled (bool enabled) override       { primaryOn.store (enabled); }
    void setSecondaryOutputEnabled (bool enabled) override     { secondaryOn.store (enabled); }
    void setTransientLengthMs (float lengthMs) override;

    /** Audition stage A, always a band-pass. */
    void setAuditionBandPass (bool enabled, float frequencyHz, float q);

    /** Audition stage B, a band-pass or (reject) a notch. */
    void setAuditionFilter (bool enabled, float frequencyHz, float q, bool reject);

    LoudnessMeter& getLoudnessMeter() noexcept                 { return loudness; }
    const LoudnessMeter& getLoudnessMeter() const noexcept     { return loudness; }

private:
    static std::unique_ptr<IChannelModeStrategy> createStrategy (int mode);
    static float fastCoefficientFor (double sampleRate, float lengthMs) noexcept;

    /** The last prepared spec, as the message thread may read it while a host prepares. */
    juce::dsp::ProcessSpec getPreparedSpec() const noexcept;

    void takePendingStrategy() noexcept;
    void takeTargets() noexcept;
    void measurePeaks (const juce::AudioBuffer<float>& input, bool continuesBlock) noexcept;
    void processChunk (const juce::dsp::AudioBlock<float>& block, ChannelModeState& state) noexcept;
    void applyOutputGain (const juce::dsp::AudioBlock<float>& block) noexcept;

    juce::dsp::ProcessSpec spec { 0.0, 0, 0 };
    std::atomic<double> preparedSampleRate { 0.0 };
    std::atomic<juce::uint32> preparedBlockSize { 0 }, preparedChannels { 0 };
    std::atomic<bool> prepared { false };
    std::atomic<bool> bypass { false };
    std::atomic<bool> primaryOn { true };
    std::atomic<bool> secondaryOn { true };
    std::atomic<int> mode { 0 };

    // Serialises the threads that change the mode (the message thread, a host's restore on
    // another thread, a host's prepare), so the mode recorded is always the one published.
    // The audio thread never takes it.
    std::mutex strategyChange;
    std::unique_ptr<IChannelModeStrategy> activeStrategy;
    std::atomic<IChannelModeStrategy*> pendingStrategy { nullptr };
    std::atomic<IChannelModeStrategy*> retiredStrategy { nullptr };

    juce::SmoothedValue<float> primaryGain, secondaryGain;
    float fastEnvelope = 0.0f, slowEnvelope = 0.0f;
    float fastCoeff = 0.02f;
    static constexpr float slowCoeff = 0.0003f;
    std::atomic<float> transientLengthMs { 1.0f };
    float transientLengthInEffect = 1.0f;

    std::atomic<float> gainLinear { 1.0f };
    juce::dsp::Gain<float> gainStage;
    juce::dsp::DryWetMixer<float> mixer;
    juce::SmoothedValue<float> outputGain;
    std::atomic<float> mix { 1.0f };
    float mixInEffect = 1.0f;

    AuditionFilter auditionA, auditionB;

    std::atomic<float> midPeakDb { -100.0f }, sidePeakDb { -100.0f };
    float midPeak = 0.0f, sidePeak = 0.0f;   // linear, of the host block so far
    LoudnessMeter loudness;

    JUCE_DECLARE_NON_COPYABLE (QuarvaneDSP)
};
