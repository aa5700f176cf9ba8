#include "ui/views/TargetCurve.h"

void TargetCurve::reset()
{
    valid = false;
    std::vector<float>().swap (primaryDb);
    std::vector<float>().swap (secondaryDb);
    fftSize = 0;
    numBins = 0;
    sampleRate = 44100.0;

    primaryPath.clear();
    secondaryPath.clear();
    primaryDashed.clear();
    secondaryDashed.clear();
    geometryKey = {};
    image = {};
    imageDirty = true;
}
