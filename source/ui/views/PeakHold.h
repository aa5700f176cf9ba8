#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

/** The spectrum's infinite peak hold: the highest level each bin has reached, for the main and
    the ghost input, with the paths drawn from them. Peaks only rise until they are reset.
*/
struct PeakHold
{
    bool enabled = false;
    std::vector<float> mainPrimary, mainSecondary, ghostPrimary, ghostSecondary;
    juce::Path mainPrimaryPath, mainSecondaryPath, ghostPrimaryPath, ghostSecondaryPath;

    /** All four peak curves become numBins copies of value. */
    void resize (int numBins, float value);

    /** Raises the held main peaks of bins 0 .. count - 1 where the new levels are higher;
        true when any peak rose.
    */
    bool updateMain (const std::vector<float>& primary, const std::vector<float>& secondary, int count);

    /** The same for the ghost input's peaks. */
    bool updateGhost (const std::vector<float>& primary, const std::vector<float>& secondary, int count);

    /** Empties the four paths. */
    void clearPaths();
};
