#pragma once

#include "ui/kit/PillButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** What the standalone program's window shows while its audio device is stopped, missing or
    failed: the views lie under a veil, so the last frame they hold does not pass for a live
    signal, and a strip along the top says so and how to fix it, with a button that opens the
    audio settings. Clicks outside the button reach the views beneath.
*/
class AudioDeviceNotice : public juce::Component
{
public:
    AudioDeviceNotice();

    /** The button's action: open the audio settings. */
    std::function<void()> onAudioSettings;

    /** Takes the accent of the current theme. */
    void applyThemeColours();

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    PillButton settingsButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioDeviceNotice)
};
