#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

/** A saved spectrum shown as a dashed target over the live curves, with its drawing cache. */
struct TargetCurve
{
    /** The plot geometry the paths were built for; -1 never matches a real plot. */
    struct GeometryKey
    {
        float width = -1.0f;
        float primaryHeight = -1.0f;
        float primaryOffset = -1.0f;
        float secondaryHeight = -1.0f;
        float secondaryOffset = -1.0f;
    };

    /** What the cached image was drawn with, besides the plot size it has. */
    struct ImageKey
    {
        juce::Colour primaryColour, secondaryColour;
        bool primaryVisible = false;
        bool secondaryVisible = false;
    };

    bool valid = false;
    std::vector<float> primaryDb;       // one level in dB per bin
    std::vector<float> secondaryDb;
    int fftSize = 0;
    int numBins = 0;
    double sampleRate = 44100.0;

    juce::Path primaryPath, secondaryPath;
    juce::Path primaryDashed, secondaryDashed;
    GeometryKey geometryKey;
    juce::Image image;
    bool imageDirty = true;
    ImageKey imageKey;

    /** Drops the curve and its cache: nothing loaded, memory released, a rebuild requested. */
    void reset();
};
