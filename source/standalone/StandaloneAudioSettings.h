#pragma once

namespace juce { class AudioDeviceManager; }

/** Opens the standalone wrapper's audio device dialog. Does nothing outside the standalone
    program (where no wrapper window exists); returns whether a dialog was opened.
*/
bool showStandaloneAudioSettings();

/** The standalone wrapper's audio device manager; null outside the standalone program. */
juce::AudioDeviceManager* getStandaloneDeviceManager();
