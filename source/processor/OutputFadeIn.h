#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** A short fade from silence for output that starts in the middle of a signal, as the
    standalone program's does when its audio device starts or comes back: after start, the
    output is multiplied by a gain that rises in a straight line from 0 to 1 over
    fadeSeconds, so the first block does not jump to the signal's level (a click).

    start and apply are never called at the same time (the device calls prepareToPlay only
    while no block is being processed); apply allocates nothing.
*/
class OutputFadeIn
{
public:
    static constexpr double fadeSeconds = 0.02;

    /** The next samples that apply sees begin at silence. */
    void start (double sampleRate) noexcept;

    /** Fades the start of the buffer's channels while the fade runs; afterwards does nothing. */
    void apply (juce::AudioBuffer<float>& buffer) noexcept;

private:
    int length = 0;
    int position = 0;
};
