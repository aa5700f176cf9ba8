#pragma once

#include "ui/kit/ThemePalette.h"

#include <juce_graphics/juce_graphics.h>

/** The spectrum's right-button probe: a band-pass heard around the frequency under the pointer. */
struct AuditionProbe
{
    bool active = false;
    float frequencyHz = 1000.0f;
    float q = 4.0f;                     // 0.5 .. 10 while active
    juce::Path bandPath;                // drawn response, in plot coordinates
    juce::Colour colour { ThemePalette::text }; // taken again whenever the spectrum applies the theme
    juce::String label;                 // the frequency text
    int labelWidth = 0;
};
