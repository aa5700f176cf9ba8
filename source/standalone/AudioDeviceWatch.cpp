#include "standalone/AudioDeviceWatch.h"

#include <utility>

namespace
{
    constexpr int tickMs = 250;
    constexpr int ticksBetweenAttempts = 4;    // about once a second
    constexpr int threadStopMs = 4000;

    /** Whether the type offers every device that the setup names, or, when it names none, any
        device. Asks afresh: any thread.
    */
    bool offers (juce::AudioIODeviceType& type, const juce::AudioDeviceManager::AudioDeviceSetup& setup)
    {
        type.scanForDevices();
        const auto inputs = type.getDeviceNames (true), outputs = type.getDeviceNames (false);

        if (setup.inputDeviceName.isEmpty() && setup.outputDeviceName.isEmpty())
            return ! inputs.isEmpty() || ! outputs.isEmpty();

        return (setup.inputDeviceName.isEmpty() || inputs.contains (setup.inputDeviceName))
            && (setup.outputDeviceName.isEmpty() || outputs.contains (setup.outputDeviceName));
    }

    /** The system that offers the target's devices again: its own, or with no system named, the
        first that offers any device (the one the device manager would choose). Asks afresh,
        through a device list of its own: any thread.
    */
    juce::String offeringType (const AudioDeviceWatch::Target& target)
    {
        juce::AudioDeviceManager scratch;
        juce::OwnedArray<juce::AudioIODeviceType> types;
        scratch.createAudioDeviceTypes (types);

        for (auto* type : types)
            if ((target.typeName.isEmpty() || type->getTypeName() == target.typeName) && offers (*type, target.setup))
                return type->getTypeName();

        return {};
    }
}

bool AudioDeviceWatch::Target::namesDevice() const
{
    return typeName.isNotEmpty() && (setup.inputDeviceName.isNotEmpty() || setup.outputDeviceName.isNotEmpty());
}

AudioDeviceWatch::Target AudioDeviceWatch::targetFromState (const juce::XmlElement& state)
{
    // The attributes as the device manager writes them and reads them back.
    Target fromState;
    fromState.typeName = state.getStringAttribute ("deviceType");

    auto& setup = fromState.setup;
    const auto bothNames = state.getStringAttribute ("audioDeviceName");
    setup.inputDeviceName = bothNames.isNotEmpty() ? bothNames : state.getStringAttribute ("audioInputDeviceName");
    setup.outputDeviceName = bothNames.isNotEmpty() ? bothNames : state.getStringAttribute ("audioOutputDeviceName");
    setup.sampleRate = state.getDoubleAttribute ("audioDeviceRate");
    setup.bufferSize = state.getIntAttribute ("audioDeviceBufferSize");
    setup.inputChannels.parseString (state.getStringAttribute ("audioDeviceInChans", "11"), 2);
    setup.outputChannels.parseString (state.getStringAttribute ("audioDeviceOutChans", "11"), 2);
    setup.useDefaultInputChannels = ! state.hasAttribute ("audioDeviceInChans");
    setup.useDefaultOutputChannels = ! state.hasAttribute ("audioDeviceOutChans");
    return fromState;
}

bool AudioDeviceWatch::isDeviceRunning (juce::AudioDeviceManager& manager)
{
    auto* device = manager.getCurrentAudioDevice();
    return device != nullptr && device->isOpen() && device->isPlaying();
}

//==============================================================================
AudioDeviceWatch::AudioDeviceWatch (juce::AudioDeviceManager& manager)
    : juce::Thread ("Audio device look-up"),
      deviceManager (manager)
{
    running = isDeviceRunning (deviceManager);
    followChosenDevice();

    if (running)
        target = { deviceManager.getCurrentAudioDeviceType(), deviceManager.getAudioDeviceSetup() };

    startThread();
    startTimer (tickMs);
}

AudioDeviceWatch::~AudioDeviceWatch()
{
    stopTimer();
    signalThreadShouldExit();
    notify();
    stopThread (threadStopMs);
}

void AudioDeviceWatch::followChosenDevice()
{
    // A device chosen in the audio settings is stored as the manager's state; reopening does
    // not change that state.
    auto state = deviceManager.createStateXml();
    const auto changed = state == nullptr ? chosenState != nullptr
                                          : chosenState == nullptr || ! state->isEquivalentTo (chosenState.get(), false);

    if (! changed)
        return;

    chosenState = std::move (state);

    if (! running)
        target = chosenState != nullptr ? targetFromState (*chosenState) : Target {};
}

void AudioDeviceWatch::timerCallback()
{
    const auto nowRunning = isDeviceRunning (deviceManager);
    followChosenDevice();

    if (nowRunning)
        target = { deviceManager.getCurrentAudioDeviceType(), deviceManager.getAudioDeviceSetup() };

    if (nowRunning != running)
    {
        running = nowRunning;
        ticksDown = 0;
        answered = false;

        if (onRunningChanged)
            onRunningChanged (running);
    }

    if (running)
        return;

    if (answered.exchange (false))
        reopen (takeAnswer());
    else if (ticksDown++ % ticksBetweenAttempts == 0)
        askWhetherOffered();
}

void AudioDeviceWatch::askWhetherOffered()
{
    if (lookupPending)
        return;

    {
        const juce::ScopedLock lock (lookupLock);
        lookupTarget = target;
    }

    lookupPending = true;
    notify();
}

void AudioDeviceWatch::run()
{
    while (! threadShouldExit())
    {
        wait (-1);

        if (threadShouldExit() || ! lookupPending)
            continue;

        Target asked;

        {
            const juce::ScopedLock lock (lookupLock);
            asked = lookupTarget;
        }

        const auto answer = offeringType (asked);

        {
            const juce::ScopedLock lock (lookupLock);
            offeredType = answer;
        }

        answered = true;
        lookupPending = false;
    }
}

void AudioDeviceWatch::reopen (const juce::String& typeName)
{
    // The system offers the device again: the manager's own list learns of it, the dead device
    // goes, and the same setup opens a new one (with no device named, the system's default
    // devices). The choice stored in the settings stays as it was.
    auto* type = [this, &typeName]() -> juce::AudioIODeviceType*
    {
        for (auto* each : deviceManager.getAvailableDeviceTypes())
            if (each->getTypeName() == typeName)
                return each;

        return nullptr;
    }();

    if (type == nullptr)
        return;

    type->scanForDevices();
    auto setup = target.setup;

    if (! target.namesDevice())
    {
        setup.inputDeviceName = type->getDeviceNames (true)[type->getDefaultDeviceIndex (true)];
        setup.outputDeviceName = type->getDeviceNames (false)[type->getDefaultDeviceIndex (false)];
    }

    deviceManager.closeAudioDevice();

    if (deviceManager.getCurrentAudioDeviceType() != typeName)
        deviceManager.setCurrentAudioDeviceType (typeName, false);

    deviceManager.setAudioDeviceSetup (setup, false);
}

juce::String AudioDeviceWatch::takeAnswer()
{
    const juce::ScopedLock lock (lookupLock);
    return std::exchange (offeredType, {});
}
