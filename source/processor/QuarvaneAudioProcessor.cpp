#include "processor/QuarvaneAudioProcessor.h"

#include "processor/HostStateValidation.h"
#include "processor/HostStateWriter.h"
#include "processor/KnownStateContent.h"
#include "processor/ParameterIds.h"
#include "processor/StateIds.h"
#include "ui/editor/QuarvaneAudioProcessorEditor.h"

#include <utility>

namespace
{
    float load (const std::atomic<float>* value, float fallback) noexcept
    {
        return value != nullptr ? value->load (std::memory_order_relaxed) : fallback;
    }

    /** The tree with only what the program reads of it; a tree of no type the program saves, as
        it is.
    */
    juce::ValueTree knownContentOf (const juce::ValueTree& tree)
    {
        auto known = KnownStateContent::of (tree);
        return known.isValid() ? known : tree;
    }

    /** Ticks of the high-resolution clock as milliseconds. */
    double ticksToMs (juce::int64 ticks) noexcept
    {
        return static_cast<double> (ticks) / static_cast<double> (juce::Time::getHighResolutionTicksPerSecond()) * 1000.0;
    }
}

juce::AudioProcessor::BusesProperties QuarvaneAudioProcessor::makeBuses()
{
    return BusesProperties()
        .withInput ("Input", juce::AudioChannelSet::stereo(), true)
        .withInput ("Sidechain", juce::AudioChannelSet::stereo(), false)
        .withOutput ("Output", juce::AudioChannelSet::stereo(), true);
}

QuarvaneAudioProcessor::QuarvaneAudioProcessor (const NetworkEndpoints::Services& services)
    : juce::AudioProcessor (makeBuses()),
      parameters (*this, nullptr, StateIds::parameters, createParameterLayout()),
      displayState (StateIds::display),
      updateChecker (JucePlugin_VersionString, services.updateCheck)
{
    parameterListener = std::make_unique<ParameterListener> (parameters, dsp);

    testSignalEnableValue     = parameters.getRawParameterValue (ParameterIds::testSignalEnable);
    testSignalTypeValue       = parameters.getRawParameterValue (ParameterIds::testSignalType);
    testSignalFreqValue       = parameters.getRawParameterValue (ParameterIds::testSignalFreq);
    testSignalLevelValue      = parameters.getRawParameterValue (ParameterIds::testSignalLevelDb);
    testSignalStereoModeValue = parameters.getRawParameterValue (ParameterIds::testSignalStereoMode);
    testSignalSweepRateValue  = parameters.getRawParameterValue (ParameterIds::testSignalSweepRate);

    takeDisplayStateSnapshot();

    analytics = std::make_unique<AnalyticsManager> (wrapperType, services.analytics);
    updateChecker.checkForUpdatesIfDue();
}

QuarvaneAudioProcessor::~QuarvaneAudioProcessor() = default;

//==============================================================================
const juce::String QuarvaneAudioProcessor::getName() const     { return "Quarvane"; }
void QuarvaneAudioProcessor::releaseResources()                 {}
double QuarvaneAudioProcessor::getTailLengthSeconds() const     { return 0.0; }
bool QuarvaneAudioProcessor::acceptsMidi() const                { return false; }
bool QuarvaneAudioProcessor::producesMidi() const               { return false; }
bool QuarvaneAudioProcessor::isMidiEffect() const               { return false; }
bool QuarvaneAudioProcessor::hasEditor() const                  { return true; }
int QuarvaneAudioProcessor::getNumPrograms()                    { return 1; }
int QuarvaneAudioProcessor::getCurrentProgram()                 { return 0; }
void QuarvaneAudioProcessor::setCurrentProgram (int)            {}
// The one program has a name: hosts list it, and VST3's conformance checks want one.
const juce::String QuarvaneAudioProcessor::getProgramName (int index) { return index == 0 ? "Default" : juce::String(); }
void QuarvaneAudioProcessor::changeProgramName (int, const juce::String&) {}

juce::AudioProcessorEditor* QuarvaneAudioProcessor::createEditor()
{
    trackUsageEvent (UsageEvents::editorOpened());
    return new QuarvaneAudioProcessorEditor (*this);
}

void QuarvaneAudioProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    preparedSampleRate = sampleRate;
    preparedBlockSize = juce::jmax (1, maximumExpectedSamplesPerBlock);

    const juce::dsp::ProcessSpec spec { sampleRate,
                                        static_cast<juce::uint32> (preparedBlockSize),
                                        static_cast<juce::uint32> (getTotalNumInputChannels()) };
    dsp.prepare (spec);
    mainInputCopy.setSize (2, preparedBlockSize, false, true, false);
    testSignal.prepare (sampleRate);
    sinkRegistry.prepareSinks (sampleRate);

    if (wrapperType == wrapperType_Standalone)
        outputFadeIn.start (sampleRate);
}

void QuarvaneAudioProcessor::trackUsageEvent (const AnalyticsEvent& event)
{
    if (analytics != nullptr)
        analytics->trackEvent (event);
}

void QuarvaneAudioProcessor::reset()
{
    dsp.reset();
    testSignal.reset();
}

//==============================================================================
void QuarvaneAudioProcessor::readTestSignalParameters() noexcept
{
    testSignalOn = load (testSignalEnableValue, 0.0f) > 0.5f;

    if (! testSignalOn)
        return;

    testSignalSettings.type        = juce::roundToInt (load (testSignalTypeValue, 0.0f));
    testSignalSettings.stereoMode  = juce::roundToInt (load (testSignalStereoModeValue, 0.0f));
    testSignalSettings.frequencyHz = load (testSignalFreqValue, 1000.0f);
    testSignalSettings.levelDb     = load (testSignalLevelValue, -18.0f);
    testSignalSettings.sweepRate   = load (testSignalSweepRateValue, 10.0f);
}

void QuarvaneAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const int numSamples = buffer.getNumSamples();

    if (numSamples == 0)
        return;

    const auto start = juce::Time::getHighResolutionTicks();

    // A block longer than prepared is processed in prepared-size pieces, so nothing grows here.
    const int maxChunk = preparedBlockSize > 0 ? preparedBlockSize : numSamples;

    juce::Optional<juce::AudioPlayHead::PositionInfo> position;

    if (auto* hostPlayHead = getPlayHead())
        position = hostPlayHead->getPosition();

    for (int offset = 0; offset < numSamples; offset += maxChunk)
    {
        const int length = juce::jmin (maxChunk, numSamples - offset);
        juce::AudioBuffer<float> chunk (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), offset, length);
        processChunk (chunk, offset, position);
    }

    // One update per host block, however many pieces it took.
    const auto end = juce::Time::getHighResolutionTicks();
    stats.update (ticksToMs (end - start), preparedSampleRate, numSamples);
}

void QuarvaneAudioProcessor::processChunk (juce::AudioBuffer<float>& buffer, int offsetInBlock,
                                           const juce::Optional<juce::AudioPlayHead::PositionInfo>& position) noexcept
{
    const juce::ScopedNoDenormals noDenormals;
    const int numSamples = buffer.getNumSamples();

    for (int channel = getTotalNumInputChannels(); channel < getTotalNumOutputChannels(); ++channel)
        buffer.clear (channel, 0, numSamples);

    auto mainInput = getBusBuffer (buffer, true, 0);
    auto sidechain = getBusBuffer (buffer, true, 1);
    const bool useSidechainAsMain = sidechainAsMain.load();
    const bool sidechainPresent = getBusCount (true) > 1 && sidechain.getNumChannels() > 0;
    sidechainActive.store (sidechainPresent);

    const bool replaceMain = useSidechainAsMain && sidechainPresent;
    const int keptChannels = juce::jmin (mainInput.getNumChannels(), mainInputCopy.getNumChannels());
    const int keptSamples = juce::jmin (numSamples, mainInputCopy.getNumSamples());

    if (replaceMain)
    {
        for (int channel = 0; channel < keptChannels; ++channel)
            mainInputCopy.copyFrom (channel, 0, mainInput, channel, 0, keptSamples);

        for (int channel = 0; channel < mainInput.getNumChannels(); ++channel)
        {
            if (channel < sidechain.getNumChannels())
                mainInput.copyFrom (channel, 0, sidechain, channel, 0, numSamples);
            else
                mainInput.clear (channel, 0, numSamples);
        }
    }

    readTestSignalParameters();

    if (testSignalOn && mainInput.getNumChannels() > 0)
        testSignal.render (mainInput, testSignalSettings);

    double ppqEnd = 0.0, loopLength = 0.0, loopStart = 0.0;
    bool isPlaying = false, hasMusicalPosition = false;
    HostMetre metre;

    if (position.hasValue())
    {
        const auto bpm = position->getBpm();
        const auto ppq = position->getPpqPosition();

        if (bpm.hasValue())
            hostBpm.store (*bpm);

        hasMusicalPosition = bpm.hasValue() && ppq.hasValue() && preparedSampleRate > 0.0;

        if (hasMusicalPosition)
            ppqEnd = *ppq + (offsetInBlock + numSamples) * *bpm / (60.0 * preparedSampleRate);

        isPlaying = position->getIsPlaying();

        if (position->getIsLooping())
            if (const auto loop = position->getLoopPoints())
            {
                loopLength = loop->ppqEnd - loop->ppqStart;
                loopStart = loop->ppqStart;
            }

        if (const auto signature = position->getTimeSignature())
        {
            metre.numerator = signature->numerator;
            metre.denominator = signature->denominator;
        }

        if (const auto barStart = position->getPpqPositionOfLastBarStart())
            metre.lastBarStartPpq = *barStart;

        if (const auto bars = position->getBarCount())
            metre.barCount = *bars;
    }

    sinkRegistry.pushSamples (mainInput);
    sinkRegistry.pushTransport (ppqEnd, isPlaying, loopLength, hasMusicalPosition, loopStart, metre);

    if (sidechainPresent)
    {
        if (useSidechainAsMain)
        {
            const juce::AudioBuffer<float> keptMain (mainInputCopy.getArrayOfWritePointers(), keptChannels, keptSamples);
            sinkRegistry.pushGhost (keptMain);
        }
        else
        {
            sinkRegistry.pushGhost (sidechain);
        }
    }

    dsp.process (buffer, offsetInBlock > 0);
    outputFadeIn.apply (buffer);
}

//==============================================================================
void QuarvaneAudioProcessor::addAudioDataSink (IAudioDataSink* sink)       { sinkRegistry.addSink (sink); }
void QuarvaneAudioProcessor::removeAudioDataSink (IAudioDataSink* sink)    { sinkRegistry.removeSink (sink); }
void QuarvaneAudioProcessor::setGhostDataSink (IGhostDataSink* sink)       { sinkRegistry.setGhostSink (sink); }

void QuarvaneAudioProcessor::disableTestSignal()
{
    if (auto* parameter = parameters.getParameter (ParameterIds::testSignalEnable))
        if (parameter->getValue() > 0.0f)
            parameter->setValueNotifyingHost (0.0f);
}

void QuarvaneAudioProcessor::syncAllParameters()
{
    parameterListener->syncAllParameters();
}

void QuarvaneAudioProcessor::setAuditionBandPass (bool enabled, float frequencyHz, float q)
{
    dsp.setAuditionBandPass (enabled, frequencyHz, q);
}

void QuarvaneAudioProcessor::setAuditionFilter (bool enabled, float frequencyHz, float q, bool reject)
{
    dsp.setAuditionFilter (enabled, frequencyHz, q, reject);
}

//==============================================================================
float QuarvaneAudioProcessor::getMidPeakDb() const                  { return dsp.getMidPeakDb(); }
float QuarvaneAudioProcessor::getSidePeakDb() const                 { return dsp.getSidePeakDb(); }

float QuarvaneAudioProcessor::getMomentaryLufs() const              { return dsp.getLoudnessMeter().getMomentaryLufs(); }
float QuarvaneAudioProcessor::getShortTermLufs() const              { return dsp.getLoudnessMeter().getShortTermLufs(); }
float QuarvaneAudioProcessor::getIntegratedLufs() const             { return dsp.getLoudnessMeter().getIntegratedLufs(); }
float QuarvaneAudioProcessor::getShortTermPeakDb() const            { return dsp.getLoudnessMeter().getShortTermPeakDb(); }
float QuarvaneAudioProcessor::getPeakToShortTermRatio() const       { return dsp.getLoudnessMeter().getPeakToShortTermRatio(); }
float QuarvaneAudioProcessor::getShortTermPeakHeadroom() const      { return dsp.getLoudnessMeter().getShortTermPeakHeadroom(); }
float QuarvaneAudioProcessor::getLoudnessRange() const              { return dsp.getLoudnessMeter().getLoudnessRange(); }
float QuarvaneAudioProcessor::getMaxMomentaryLufs() const           { return dsp.getLoudnessMeter().getMaxMomentaryLufs(); }
float QuarvaneAudioProcessor::getMaxShortTermLufs() const           { return dsp.getLoudnessMeter().getMaxShortTermLufs(); }
float QuarvaneAudioProcessor::getMaxPeakDb() const                  { return dsp.getLoudnessMeter().getMaxPeakDb(); }
float QuarvaneAudioProcessor::getPeakToLoudnessRatio() const        { return dsp.getLoudnessMeter().getPeakToLoudnessRatio(); }
void QuarvaneAudioProcessor::requestLufsReset()                     { dsp.getLoudnessMeter().requestLufsReset(); }

int QuarvaneAudioProcessor::copyLufsHistory (float* destination, int count) const
{
    return dsp.getLoudnessMeter().copyLufsHistory (destination, count);
}

//==============================================================================
// A write never installs a restore that is waiting: the editor writes while it applies a display,
// and a restore installed halfway would take the rest of the older display's values. The waiting
// restore replaces the whole tree when it is installed, so it wins over every write made before.
void QuarvaneAudioProcessor::setDisplayProperty (const juce::Identifier& property, const juce::var& value)
{
    dropLiveDisplayContentNotWrittenBack();
    displayState.setProperty (property, value, nullptr);
    takeDisplayStateSnapshot();
}

void QuarvaneAudioProcessor::setChannelMode (int mode)
{
    dsp.setChannelModeStrategy (mode);
    setDisplayProperty (StateIds::channelMode, mode >= 1 && mode <= 3 ? mode : 0);
}

void QuarvaneAudioProcessor::setPrimaryVisible (bool visible)    { setDisplayProperty (StateIds::primaryVisible, visible); }
void QuarvaneAudioProcessor::setSecondaryVisible (bool visible)  { setDisplayProperty (StateIds::secondaryVisible, visible); }

// The copy is the newest display on every thread: the live tree's, or a restore's not yet installed.
bool QuarvaneAudioProcessor::isPrimaryVisible() const
{
    const juce::ScopedLock sl (snapshotLock);
    return HostStateValidation::toBool (displayStateSnapshot.getProperty (StateIds::primaryVisible, true));
}

bool QuarvaneAudioProcessor::isSecondaryVisible() const
{
    const juce::ScopedLock sl (snapshotLock);
    return HostStateValidation::toBool (displayStateSnapshot.getProperty (StateIds::secondaryVisible, true));
}

const juce::ValueTree& QuarvaneAudioProcessor::getDisplayState()
{
    installRestoredDisplayState();
    return displayState;
}

void QuarvaneAudioProcessor::setDisplayState (const juce::ValueTree& newState)
{
    dropLiveDisplayContentNotWrittenBack();
    displayState = newState.createCopy();
    takeDisplayStateSnapshot();
}

bool QuarvaneAudioProcessor::writeBackDisplayState (const juce::ValueTree& newState, int seenGeneration)
{
    installRestoredDisplayState();
    auto live = newState.createCopy();
    auto copy = newState.createCopy();
    const juce::ScopedLock sl (snapshotLock);

    if (stateGeneration.load() != seenGeneration)
        return false;

    displayState = std::move (live);
    displayStateSnapshot = std::move (copy);
    return true;
}

void QuarvaneAudioProcessor::takeDisplayStateSnapshot()
{
    auto copy = displayState.createCopy();
    const juce::ScopedLock sl (snapshotLock);

    // While a restore waits to be installed, the copy already holds it, and it is the newer.
    if (! restoredDisplayState.isValid())
        displayStateSnapshot = std::move (copy);
}

void QuarvaneAudioProcessor::restoreDisplayState (const juce::ValueTree& restored)
{
    // Any thread: the copy for hosts, the tree the message thread installs, the channel mode the
    // chain plays and the generation move together, so a write-back checked under the same lock
    // can never land after them, and of two restores the chain plays the later one's mode.
    auto copy = restored.isValid() ? restored.createCopy() : juce::ValueTree();
    auto toInstall = copy.createCopy();
    const juce::ScopedLock sl (snapshotLock);

    if (copy.isValid())
    {
        // What the chain outputs follows the restore at once, as in a new instance: it never
        // waits for an editor to show the mode. A restore without a mode keeps the one playing.
        if (copy.hasProperty (StateIds::channelMode))
            dsp.setChannelModeStrategy (HostStateValidation::readChannelMode (copy[StateIds::channelMode]));

        displayStateSnapshot = std::move (copy);
        restoredDisplayState = std::move (toInstall);
    }

    ++stateGeneration;
}

void QuarvaneAudioProcessor::installRestoredDisplayState()
{
    jassert (juce::MessageManager::existsAndIsCurrentThread());
    juce::ValueTree restored;

    {
        const juce::ScopedLock sl (snapshotLock);
        std::swap (restored, restoredDisplayState);
    }

    if (restored.isValid())
        displayState = std::move (restored);

    dropLiveDisplayContentNotWrittenBack();
}

// Content kept from a read that cannot be written back within the bound goes at the first save
// that finds so, and later saves cost what an ordinary state costs. Only while no restore has
// come since that save: what a restore brings is judged by the save after it. The parameters go
// through their own lock, taken again here, so that no value moved since the save goes back;
// the copy for hosts and a restore not yet installed go under the snapshot lock; the live
// display tree is the message thread's, which drops its content the next time it takes it up.
void QuarvaneAudioProcessor::dropContentNotWrittenBack (int savedGeneration)
{
    {
        const juce::ScopedLock sl (snapshotLock);

        if (stateGeneration.load() != savedGeneration)
            return;

        if (const auto held = parameters.copyState(), known = KnownStateContent::of (held); ! known.isEquivalentTo (held))
            parameters.replaceState (known);

        displayStateSnapshot = knownContentOf (displayStateSnapshot);
        restoredDisplayState = knownContentOf (restoredDisplayState);
        liveDisplayToDropGeneration = savedGeneration;
    }

    if (juce::MessageManager::existsAndIsCurrentThread())
        dropLiveDisplayContentNotWrittenBack();
}

void QuarvaneAudioProcessor::dropLiveDisplayContentNotWrittenBack()
{
    jassert (juce::MessageManager::existsAndIsCurrentThread());

    {
        const juce::ScopedLock sl (snapshotLock);

        if (std::exchange (liveDisplayToDropGeneration, -1) != stateGeneration.load())
            return;
    }

    displayState = knownContentOf (displayState);
}

void QuarvaneAudioProcessor::handleAsyncUpdate()
{
    // The listeners (an open editor) take the restored display up on the message thread.
    installRestoredDisplayState();
    sendSynchronousChangeMessage();
}

juce::ValueTree QuarvaneAudioProcessor::getDisplayStateForSaving()
{
    // On the message thread the live tree is the truth (and refreshes the copy); another thread
    // must not touch it and takes the copy made on the message thread or by a restore.
    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        installRestoredDisplayState();
        takeDisplayStateSnapshot();
    }

    const juce::ScopedLock sl (snapshotLock);
    return displayStateSnapshot.createCopy();
}

//==============================================================================
void QuarvaneAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    // An open editor writes its controls first; off the message thread the editor is left alone.
    if (juce::MessageManager::existsAndIsCurrentThread())
        if (auto* editor = dynamic_cast<QuarvaneAudioProcessorEditor*> (getActiveEditor()))
            editor->flushUiStateToProcessor();

    // The generation before the copies: a restore after it is not this save's to judge.
    const auto savedGeneration = stateGeneration.load();

    juce::ValueTree state (StateIds::pluginState);
    state.setProperty (StateIds::version, StateIds::currentVersion, nullptr);
    state.appendChild (parameters.copyState(), nullptr);

    if (auto display = getDisplayStateForSaving(); display.isValid())
        state.appendChild (display, nullptr);

    if (! HostStateWriter::write (state, destData))
        dropContentNotWrittenBack (savedGeneration);
}

void QuarvaneAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const auto xml = HostStateValidation::readStateXml (data, sizeInBytes);

    if (xml == nullptr)
        return;

    const auto state = juce::ValueTree::fromXml (*xml);

    if (! state.hasType (StateIds::pluginState))
        return;

    if (HostStateValidation::readVersion (state) != StateIds::currentVersion)
        return;

    // A restored state never starts the test signal, not even for one block.
    bool restoredTestSignalWasOn = false;
    // The parameter tree's type is a constant: the live tree is not read here, as a preset load
    // or another restore may be replacing it.
    const auto parameterState = HostStateValidation::prepareParameterState (state.getChildWithName (StateIds::parameters),
                                                                            restoredTestSignalWasOn);

    if (! parameterState.isValid())
        return;

    // Under the snapshot lock, as a save drops what it could not write back under it: a save
    // that judged the older state never puts its parameters back over these.
    {
        const juce::ScopedLock sl (snapshotLock);
        parameters.replaceState (parameterState);
    }

    auto display = state.getChildWithName (StateIds::display);

    if (! display.isValid())
        display = state.getChildWithName (StateIds::legacyDisplay);

    // The host learns that the test signal is off, also when the state it restored had it on.
    if (auto* testSignalSwitch = parameters.getParameter (ParameterIds::testSignalEnable); restoredTestSignalWasOn && testSignalSwitch != nullptr)
        testSignalSwitch->setValueNotifyingHost (0.0f);
    else
        disableTestSignal();

    syncAllParameters();

    // Off the message thread only the copy and the generation change here; the message thread
    // installs the display into the live tree and tells the editor.
    restoreDisplayState (display);

    if (juce::MessageManager::existsAndIsCurrentThread())
        installRestoredDisplayState();

    triggerAsyncUpdate();
}

//==============================================================================
bool QuarvaneAudioProcessor::isBusesLayoutSupported (const BusesLayout& layout) const
{
    const auto mainOutput = layout.getMainOutputChannelSet();

    if (mainOutput != juce::AudioChannelSet::stereo())
        return false;

    if (layout.getMainInputChannelSet() != mainOutput)
        return false;

    if (layout.inputBuses.size() > 1)
    {
        const auto sidechain = layout.getChannelSet (true, 1);
        return sidechain.isDisabled() || sidechain == juce::AudioChannelSet::stereo();
    }

    return true;
}

juce::AudioProcessorParameter* QuarvaneAudioProcessor::getBypassParameter() const
{
    return parameters.getParameter (ParameterIds::bypass);
}

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new QuarvaneAudioProcessor();
}
