#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <atomic>
#include <functional>

/** Keeps an eye on the standalone program's audio device and brings it back when it went away.

    The device counts as running while it is open and playing. A JACK server that stops, a device
    that fails or a start without the device leaves it stopped; the watch says so through
    onRunningChanged. While it is stopped, about once a second a background thread asks the
    device's system whether the device is offered again (the one that ran last, or the one the
    user chose in the audio settings), and once it is, the message thread opens it again with
    the same setup. A choice made in the audio settings becomes the device to bring back. With
    no device ever named (a start without a device, after runs on the default one), the watch
    waits for the system that ran last, or for the first system that offers any device, and
    opens its default device.

    Message thread only; the look-up runs on the watch's own thread, which never touches the
    device manager.
*/
class AudioDeviceWatch : private juce::Timer,
                         private juce::Thread
{
public:
    explicit AudioDeviceWatch (juce::AudioDeviceManager&);
    ~AudioDeviceWatch() override;

    /** Called on the message thread when the device starts or stops running. */
    std::function<void (bool running)> onRunningChanged;

    bool isRunning() const noexcept { return running; }

    /** Whether the manager's device is open and playing. */
    static bool isDeviceRunning (juce::AudioDeviceManager&);

    /** A device to bring back: its system's name and the setup it ran with. */
    struct Target
    {
        juce::String typeName;
        juce::AudioDeviceManager::AudioDeviceSetup setup;

        bool namesDevice() const;
    };

    /** The device that a stored audio setup (the manager's state) names. */
    static Target targetFromState (const juce::XmlElement& state);

private:
    void timerCallback() override;
    void run() override;
    void followChosenDevice();
    void askWhetherOffered();
    juce::String takeAnswer();
    void reopen (const juce::String& typeName);

    juce::AudioDeviceManager& deviceManager;
    bool running = false;
    Target target;
    std::unique_ptr<juce::XmlElement> chosenState;
    int ticksDown = 0;

    // The look-up: the message thread hands over a target while none is pending and takes up
    // the answer (the system that offers it again, or none) on a later tick.
    juce::CriticalSection lookupLock;
    Target lookupTarget;
    juce::String offeredType;
    std::atomic<bool> lookupPending { false }, answered { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioDeviceWatch)
};
