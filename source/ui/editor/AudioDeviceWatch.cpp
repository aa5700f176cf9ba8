/*
 * Watches the audio device on a 250 ms timer and, once a running device has stopped, reopens it as
 * soon as the system offers it again. The message thread keeps the target: the running device's
 * type and setup, or, while stopped, the choice named in the manager's state. It copies the target
 * to the worker thread under lookupLock and wakes that thread with notify. The thread checks
 * through a device manager of its own and sets offered, and the next tick that takes offered as
 * true reopens the device. The constructor sets the target before it starts the thread, and the
 * destructor stops the timer before the thread.
 */
#include "ui/editor/AudioDeviceWatch.h"

namespace
{
    constexpr int tickMs = 250;
    constexpr int ticksBetweenAttempts = 4;    // about once a second
    constexpr int threadStopMs = 4000;

    /** Whether the device's system offers every device that the setup names. Asks afresh,
        through a device list of its own: any thread.
    */
    bool isOffered (const AudioDeviceWatch::Target& target)
    {
        // A manager of its own, so the device types scanned here are not the ones the watched
        // manager holds; the OwnedArray deletes them on return.
        juce::AudioDeviceManager scratch;
        juce::OwnedArray<juce::AudioIODeviceType> types;
        scratch.createAudioDeviceTypes (types);

        for (auto* type : types)
        {
            if (type->getTypeName() != target.typeName)
                continue;

            type->scanForDevices();
            const auto& setup = target.setup;
            // An empty name means that side needs no device; namesDevice keeps a target with
            // neither name from being asked at all.
            return (setup.inputDeviceName.isEmpty() || type->getDeviceNames (true).contains (setup.inputDeviceName))
                && (setup.outputDeviceName.isEmpty() || type->getDeviceNames (false).contains (setup.outputDeviceName));
        }

        // No device type of that name means the device is not offered.
        return false;
    }
}

bool AudioDeviceWatch::Target::namesDevice() const
{
    // Needs a type and at least one device name; otherwise there is nothing to wait for, and
    // timerCallback never asks.
    return typeName.isNotEmpty() && (setup.inputDeviceName.isNotEmpty() || setup.outputDeviceName.isNotEmpty());
}

AudioDeviceWatch::Target AudioDeviceWatch::targetFromState (const juce::XmlElement& state)
{
    // The attributes as the device manager writes them and reads them back.
    Target fromState;
    fromState.typeName = state.getStringAttribute ("deviceType");

    auto& setup = fromState.setup;
    const auto bothNames = state.getStringAttribute ("audioDeviceName");
    // A single audioDeviceName stands for both sides; the separate input and output names are read
    // only when it is empty or absent.
    setup.inputDeviceName = bothNames.isNotEmpty() ? bothNames : state.getStringAttribute ("audioInputDeviceName");
    setup.outputDeviceName = bothNames.isNotEmpty() ? bothNames : state.getStringAttribute ("audioOutputDeviceName");
    setup.sampleRate = state.getDoubleAttribute ("audioDeviceRate");
    setup.bufferSize = state.getIntAttribute ("audioDeviceBufferSize");
    // Channel masks are binary strings; without the attribute, "11" selects the first two
    // channels, and the default-channel flags below let the manager choose instead.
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
    // Running is read before the chosen state is followed, so followChosenDevice takes its target
    // from the state only for a device that is not running.
    running = isDeviceRunning (deviceManager);
    followChosenDevice();

    if (running)
        target = { deviceManager.getCurrentAudioDeviceType(), deviceManager.getAudioDeviceSetup() };

    // The thread starts idle and sleeps in wait until askWhetherOffered notifies it.
    startThread();
    startTimer (tickMs);
}

AudioDeviceWatch::~AudioDeviceWatch()
{
    // The timer stops first so that no tick asks again; notify wakes the thread from wait (-1) so
    // it sees the exit flag, and stopThread waits up to 4 s.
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
    // The state counts as changed when exactly one side is null, or when both exist and differ,
    // with attribute order counted in the comparison.
    const auto changed = state == nullptr ? chosenState != nullptr
                                          : chosenState == nullptr || ! state->isEquivalentTo (chosenState.get(), false);

    if (! changed)
        return;

    chosenState = std::move (state);

    // While the device runs, the timer takes the target from the live device; a stopped device
    // takes the newly chosen state, or an empty target when there is none.
    if (! running)
        target = chosenState != nullptr ? targetFromState (*chosenState) : Target {};
}

void AudioDeviceWatch::timerCallback()
{
    const auto nowRunning = isDeviceRunning (deviceManager);
    followChosenDevice();

    // The live type and setup are copied on every running tick, so a later stop reopens with the
    // last running setup.
    if (nowRunning)
        target = { deviceManager.getCurrentAudioDeviceType(), deviceManager.getAudioDeviceSetup() };

    // A change of running resets the tick count and drops any earlier answer, so a new stop starts
    // its look-ups afresh.
    if (nowRunning != running)
    {
        running = nowRunning;
        ticksDown = 0;
        offered = false;

        if (onRunningChanged)
            onRunningChanged (running);
    }

    // Nothing is done while the device runs, or for a target that names no device.
    if (running || ! target.namesDevice())
        return;

    // A true answer is taken only once, and it reopens the device; otherwise a look-up is asked on
    // ticks 0, 4, 8 and so on of the stopped spell, about once a second, so the first stopped tick
    // asks at once.
    if (offered.exchange (false))
        reopen();
    else if (ticksDown++ % ticksBetweenAttempts == 0)
        askWhetherOffered();
}

void AudioDeviceWatch::askWhetherOffered()
{
    // One look-up at a time: until the thread answers, the ticks ask nothing new.
    if (lookupPending)
        return;

    {
        const juce::ScopedLock lock (lookupLock);
        lookupTarget = target;
    }

    // Set after the copy made under the lock, so the thread reads a complete target once it sees
    // the flag.
    lookupPending = true;
    notify();
}

void AudioDeviceWatch::run()
{
    while (! threadShouldExit())
    {
        // Waits without limit for notify; a wake for exit, or with no look-up pending, goes back
        // round the loop.
        wait (-1);

        if (threadShouldExit() || ! lookupPending)
            continue;

        Target asked;

        {
            const juce::ScopedLock lock (lookupLock);
            asked = lookupTarget;
        }

        // The answer is written before pending is cleared, so it is there before the next ask can
        // start.
        offered = isOffered (asked);
        lookupPending = false;
    }
}

void AudioDeviceWatch::reopen()
{
    // The system offers the device again: the manager's own list learns of it, the dead device
    // goes, and the same setup opens a new one. The choice stored in the settings stays as it was.
    auto* type = [this]() -> juce::AudioIODeviceType*
    {
        // The manager's own type object, so its scan refreshes the list the manager opens devices
        // from.
        for (auto* each : deviceManager.getAvailableDeviceTypes())
            if (each->getTypeName() == target.typeName)
                return each;

        return nullptr;
    }();

    if (type == nullptr)
        return;

    type->scanForDevices();
    const auto setup = target.setup;
    // The dead device is closed before the setup is applied; the false arguments
    // (treatAsChosenDevice) leave the stored choice unchanged.
    deviceManager.closeAudioDevice();

    if (deviceManager.getCurrentAudioDeviceType() != target.typeName)
        deviceManager.setCurrentAudioDeviceType (target.typeName, false);

    deviceManager.setAudioDeviceSetup (setup, false);
}
