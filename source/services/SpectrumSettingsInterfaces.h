#pragma once

#include "ui/views/IColorSettings.h"
#include "ui/views/IFftSettings.h"
#include "ui/views/IReferenceLineSettings.h"
#include "ui/views/ISpectrumDisplaySettings.h"

/** The four settings interfaces of the spectrum analyser that the user settings save and load.

    Made implicitly from any object that implements all four, so callers simply pass the analyser.
*/
struct SpectrumSettingsInterfaces
{
    template <typename Analyser>
    SpectrumSettingsInterfaces (Analyser& analyser) // NOLINT: implicit on purpose
        : display (analyser), colours (analyser), fft (analyser), lines (analyser)
    {
    }

    ISpectrumDisplaySettings& display;
    IColorSettings& colours;
    IFftSettings& fft;
    IReferenceLineSettings& lines;
};
