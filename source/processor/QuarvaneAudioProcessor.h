#pragma once

#include "processor/IChannelDisplayState.h"
#include "processor/ILufsSource.h"
#include "processor/IPeakLevelSource.h"
#include "processor/OutputFadeIn.h"
#include "processor/ParameterListener.h"
#include "processor/ProcessingStats.h"
#include "processor/QuarvaneDSP.h"
#include "processor/SinkRegistry.h"
#include "processor/TestSignalGenerator.h"
#include "services/AnalyticsManager.h"
#include "services/NetworkEndpoints.h"
#include "services/UpdateChecker.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

/** The audio processor of both deliverables: buses, the twelve host parameters, the saved host
    state with the editor's display state, and the audio road that hands every block to the
    analysis views before the listening chain plays it to the host.
*/
class QuarvaneAudioProcessor : public juce::AudioProcessor,
                               public juce::ChangeBroadcaster,
                               private juce::AsyncUpdater,
                               public IPeakLevelSource,
                               public ILufsSource,
                               public IChannelDisplayState
{
public:
    /** Starts the usage analytics and the daily update check against the given services (the
        production ones unless a test names its own).
    */
    explicit QuarvaneAudioProcessor (const NetworkEndpoints::Services& services
                                         = NetworkEndpoints::Services::forThisProcess());
    ~QuarvaneAudioProcessor() override;

    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    //==============================================================================
    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;
    void reset() override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int) override;
    const juce::String getProgramName (int) override;
    void changeProgramName (int, const juce::String&) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layout) const override;

    /** "bypass" doubles as the host's bypass, so a host shows one bypass switch, and bypassing
        from the host keeps the analysis views running as the processor's own switch does.
    */
    juce::AudioProcessorParameter* getBypassParameter() const override;

    //==============================================================================
    void addAudioDataSink (IAudioDataSink* sink);
    void removeAudioDataSink (IAudioDataSink* sink);
    void setGhostDataSink (IGhostDataSink* sink);

    /** Switches the test signal off and tells the host, when it is on. */
    void disableTestSignal();

    /** Pushes the chain parameters' current values into the listening chain again. */
    void syncAllParameters();

    /** The probe's stage of the audition filters: always a band-pass. */
    void setAuditionBandPass (bool enabled, float frequencyHz, float q);

    /** The band audition's stage: a band-pass, or a notch when reject is set. */
    void setAuditionFilter (bool enabled, float frequencyHz, float q, bool reject);

    //==============================================================================
    float getMidPeakDb() const override;
    float getSidePeakDb() const override;

    float getMomentaryLufs() const override;
    float getShortTermLufs() const override;
    float getIntegratedLufs() const override;
    float getShortTermPeakDb() const override;
    float getPeakToShortTermRatio() const override;
    float getShortTermPeakHeadroom() const override;
    float getLoudnessRange() const override;
    float getMaxMomentaryLufs() const override;
    float getMaxShortTermLufs() const override;
    float getMaxPeakDb() const override;
    float getPeakToLoudnessRatio() const override;
    int copyLufsHistory (float* destination, int count) const override;
    void requestLufsReset() override;

    //==============================================================================
    void setChannelMode (int mode) override;
    void setPrimaryVisible (bool visible) override;
    bool isPrimaryVisible() const override;
    void setSecondaryVisible (bool visible) override;
    bool isSecondaryVisible() const override;

    //==============================================================================
    /** The daily update check, whose result the editor shows. */
    UpdateChecker& getUpdateChecker() noexcept { return updateChecker; }

    //==============================================================================
    /** The editor's persisted display state ("Display"), with a state restored on another
        thread installed first; message thread only.
    */
    const juce::ValueTree& getDisplayState();

    /** Replaces the display state with a copy of the given tree; message thread only. A restore
        from another thread that is still waiting to be installed replaces it in turn. */
    void setDisplayState (const juce::ValueTree& newState);

    /** The editor's write-back: replaces the display state with a copy of the given tree only
        while stateGeneration is still seenGeneration, checked under the lock that a restore
        takes to move both, so a restore is never undone by controls that have not taken it up.
        Returns whether the tree was taken. Message thread only.
    */
    bool writeBackDisplayState (const juce::ValueTree& newState, int seenGeneration);

    /** Sets one property of the display state; message thread only. A restore from another thread
        that is still waiting to be installed replaces it in turn. */
    void setDisplayProperty (const juce::Identifier& property, const juce::var& value);

    /** Reports a usage event of a user action (restores report nothing); it leaves the machine
        only with the user's consent. Any thread.
    */
    void trackUsageEvent (const AnalyticsEvent& event);

    // Members in construction order; the atomics are the ones the editor polls or sets.
    juce::AudioProcessorValueTreeState parameters;

private:
    juce::ValueTree displayState;

public:
    /** Raised by every restore, together with the restored display (under the snapshot lock).
        Read it before getDisplayState(): a display taken after the generation is never older.
    */
    std::atomic<int> stateGeneration { 0 };

private:
    QuarvaneDSP dsp;
    std::unique_ptr<ParameterListener> parameterListener;
    SinkRegistry sinkRegistry;

public:
    ProcessingStats stats;

private:
    std::unique_ptr<AnalyticsManager> analytics;
    UpdateChecker updateChecker;

    TestSignalGenerator testSignal;
    TestSignalGenerator::Settings testSignalSettings;
    bool testSignalOn = false;

    std::atomic<float>* testSignalEnableValue = nullptr;
    std::atomic<float>* testSignalTypeValue = nullptr;
    std::atomic<float>* testSignalFreqValue = nullptr;
    std::atomic<float>* testSignalLevelValue = nullptr;
    std::atomic<float>* testSignalStereoModeValue = nullptr;
    std::atomic<float>* testSignalSweepRateValue = nullptr;

public:
    std::atomic<bool> sidechainAsMain { false };
    std::atomic<bool> sidechainActive { false };
    std::atomic<double> hostBpm { 120.0 };

private:
    static BusesProperties makeBuses();
    void processChunk (juce::AudioBuffer<float>& buffer, int offsetInBlock,
                       const juce::Optional<juce::AudioPlayHead::PositionInfo>& position) noexcept;
    void readTestSignalParameters() noexcept;
    void takeDisplayStateSnapshot();
    juce::ValueTree getDisplayStateForSaving();
    void restoreDisplayState (const juce::ValueTree& restored);
    void installRestoredDisplayState();
    void dropContentNotWrittenBack (int savedGeneration);
    void dropLiveDisplayContentNotWrittenBack();
    void handleAsyncUpdate() override;

    // What prepareToPlay was given: blocks are processed in pieces of at most this size.
    double preparedSampleRate = 0.0;
    int preparedBlockSize = 0;

    // The main input kept aside for the ghost sink while the sidechain replaces it.
    juce::AudioBuffer<float> mainInputCopy;

    // The standalone program's output starts from silence whenever its device (re)starts.
    OutputFadeIn outputFadeIn;

    // A copy of the display state for hosts that ask for the state off the message thread, and
    // a display restored off the message thread that the message thread has not installed yet.
    // Both are guarded by the lock; neither shares its data with the live tree.
    juce::ValueTree displayStateSnapshot;
    juce::ValueTree restoredDisplayState;
    juce::CriticalSection snapshotLock;

    // The generation whose display content a save found it could not write back, until the
    // message thread has dropped it from the live tree (-1: none); guarded by the lock.
    int liveDisplayToDropGeneration = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuarvaneAudioProcessor)
};
