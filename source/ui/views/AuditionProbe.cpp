/*
 * Turns a pointer position over the spectrum plot into a band-pass probe. The pointer's x becomes
 * a centre frequency through the axis and its y becomes a Q; from these come a text label and a
 * drawn response curve. moveTo does nothing until beginAt has set active, and each move rebuilds
 * both the label and the whole path.
 */
#include "ui/views/AuditionProbe.h"

#include "ui/kit/MonoFont.h"

#include <cmath>

namespace
{
    constexpr int numResponsePoints = 256;
}

float AuditionProbe::qForHeight (float yInPlot, float plotHeight) noexcept
{
    // For a 200-pixel plot, y 0 gives Q 10, y 100 gives 5.25 and y 200 gives 0.5; a zero-height
    // plot gives Q 10.
    const auto proportion = plotHeight > 0.0f ? juce::jlimit (0.0f, 1.0f, yInPlot / plotHeight) : 0.0f;
    return (1.0f - proportion) * 9.5f + 0.5f;
}

void AuditionProbe::beginAt (juce::Point<float> position, juce::Rectangle<float> plot, const FrequencyAxis& axis)
{
    active = true;
    moveTo (position, plot, axis);
}

void AuditionProbe::moveTo (juce::Point<float> position, juce::Rectangle<float> plot, const FrequencyAxis& axis)
{
    if (! active)
        return;

    // The pointer is clamped into the plot, so dragging past an edge holds the frequency at that
    // edge.
    const auto x = juce::jlimit (0.0f, juce::jmax (plot.getWidth(), 0.0f), position.x - plot.getX());
    frequencyHz = axis.frequencyForPosition (x, plot.getWidth());
    q = qForHeight (position.y - plot.getY(), plot.getHeight());
    updateLabel();
    buildBandPath (plot.getWidth(), plot.getHeight(), axis);
}

void AuditionProbe::updateLabel()
{
    static const auto font = getMonoBoldFont (12.0f);

    label = frequencyHz >= 1000.0f ? juce::String (frequencyHz / 1000.0f, 1) + " kHz"
                                   : juce::String (static_cast<int> (frequencyHz)) + " Hz";
    labelWidth = static_cast<int> (std::ceil (font.getStringWidthFloat (label))) + 8;
}

void AuditionProbe::buildBandPath (float width, float height, const FrequencyAxis& axis)
{
    bandPath.clear();

    if (width <= 0.0f || height <= 0.0f || ! (axis.minHz > 0.0f && axis.maxHz > 0.0f))
        return;

    const auto lowOctave = std::log2 (axis.minHz);
    const auto span = std::log2 (axis.maxHz) - lowOctave;
    const auto range = axis.maxDb - axis.minDb;

    bandPath.startNewSubPath (0.0f, height);

    for (int i = 0; i < numResponsePoints; ++i)
    {
        const auto f = std::exp2 (lowOctave + static_cast<float> (i) / (numResponsePoints - 1) * span);
        // detune is zero at the centre, giving 0 dB. One octave up, f/fc = 2 gives detune 1.5;
        // with Q 4 the level is -20·log10(16·2.25+1) ≈ -31.4 dB. Levels below axis.minDb are held
        // at it.
        const auto detune = f / frequencyHz - frequencyHz / f;
        const auto level = std::max (-20.0f * std::log10 (q * q * detune * detune + 1.0f), axis.minDb);
        const auto y = range != 0.0f ? (1.0f - (level - axis.minDb) / range) * height : 0.0f;
        bandPath.lineTo (axis.positionForFrequency (f, width), std::isfinite (y) ? y : height);
    }

    bandPath.lineTo (width, height);
    bandPath.closeSubPath();
}
