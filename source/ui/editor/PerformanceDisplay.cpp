/*
 * Draws a four-line readout: the processor's average block time, its DSP load, the process's CPU
 * share, and a GPU line that always reads n/a. The first three are coloured green, yellow or red
 * by thresholds. A 100 ms timer takes a sample of CPU time against the steady clock. It repaints
 * only when the shown figures, joined into a signature string, differ from the last ones.
 */
#include "ui/editor/PerformanceDisplay.h"

#include "processor/QuarvaneAudioProcessor.h"
#include "services/ProcessCpuClock.h"
#include "ui/kit/MonoFont.h"

#include <chrono>

namespace
{
    constexpr juce::uint32 readoutGreen = 0xff90ee90, readoutYellow = 0xffffff00, readoutRed = 0xffff0000, readoutGrey = 0xff808080;

    juce::Colour levelColour (double value, double yellowFrom, double redFrom)
    {
        // Below yellowFrom is green, below redFrom yellow, anything else red; with 25 and 75, a
        // load of 40 shows yellow.
        return juce::Colour (value < yellowFrom ? readoutGreen : value < redFrom ? readoutYellow : readoutRed);
    }

    std::int64_t steadyNanoseconds()
    {
        using namespace std::chrono;
        return duration_cast<nanoseconds> (steady_clock::now().time_since_epoch()).count();
    }
}

PerformanceDisplay::PerformanceDisplay()
{
    // The cached image is redrawn only on repaint, which comes from the timer only when the
    // signature changed, from a click, or from a new processor.
    setBufferedToImage (true);
    startTimer (100);
}

PerformanceDisplay::~PerformanceDisplay()
{
    stopTimer();
}

void PerformanceDisplay::setProcessor (QuarvaneAudioProcessor* processorToShow)
{
    processor = processorToShow;
    // Clearing the signature makes the next tick repaint even when the new processor's figures
    // match the old ones.
    lastSignature.clear();
    repaint();
}

void PerformanceDisplay::mouseDown (const juce::MouseEvent&)
{
    if (processor == nullptr)
        return;

    processor->stats.clear();
    repaint();
}

void PerformanceDisplay::timerCallback()
{
    takeCpuSample (processCpuSeconds(), steadyNanoseconds());

    if (auto current = signature(); current != lastSignature)
    {
        lastSignature = std::move (current);
        repaint();
    }
}

void PerformanceDisplay::takeCpuSample (std::optional<double> cpuSeconds, std::int64_t nowNanoseconds)
{
    if (! cpuSeconds.has_value())
    {
        // An unknown CPU time shows "--". The previous sample and haveCpuSample stay as they were,
        // so the next known sample measures from the last known one.
        processCpuPercent = -1.0;
        return;
    }

    // Example: 0.03 s more CPU time over 0.1 s of wall time gives 30%. The first sample only sets
    // the baseline, and a non-positive interval keeps the last percentage.
    const auto wallSeconds = static_cast<double> (nowNanoseconds - previousWallTime) / 1.0e9;

    if (haveCpuSample && wallSeconds > 0.0)
        processCpuPercent = juce::jmax (0.0, (*cpuSeconds - previousCpuSeconds) / wallSeconds * 100.0);

    previousCpuSeconds = *cpuSeconds;
    previousWallTime = nowNanoseconds;
    haveCpuSample = true;
}

juce::String PerformanceDisplay::signature() const
{
    juce::String text;

    if (processor != nullptr)
        text << juce::String (processor->stats.averageMs.load(), 2) << "|"
             << juce::roundToInt (processor->stats.cpuPercent.load()) << "|";

    return text << juce::roundToInt (processCpuPercent) << "|" << juce::roundToInt (gpuPercent) << "|";
}

void PerformanceDisplay::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds();

    g.fillAll (juce::Colours::black.withAlpha (static_cast<juce::uint8> (0xcc)));
    g.setColour (juce::Colour (readoutGrey));
    g.drawRect (bounds, 1);
    g.setFont (getMonoFont (12.0f));

    if (processor == nullptr)
    {
        g.setColour (juce::Colours::white);
        g.drawText ("No processor", bounds, juce::Justification::centred, false);
        return;
    }

    const auto averageMs = processor->stats.averageMs.load();
    const auto dspPercent = processor->stats.cpuPercent.load();

    // Each row is 14 pixels high and inset 5 pixels on both sides; rows start at y 5 and step by
    // 14.
    const auto line = [&g, width = getWidth()] (int y, const juce::String& text, juce::Colour colour)
    {
        g.setColour (colour);
        g.drawText (text, juce::Rectangle<int> (5, y, width - 10, 14), juce::Justification::centredLeft, false);
    };

    line (5, juce::String::formatted ("Avg: %.2f ms", averageMs), levelColour (averageMs, 1.0, 3.0));
    line (19, juce::String::formatted ("DSP: %.0f%%", dspPercent), levelColour (dspPercent, 25.0, 75.0));

    if (processCpuPercent < 0.0)
        line (33, "CPU: --", juce::Colour (readoutGrey));
    else
        line (33, juce::String::formatted ("CPU: %.0f%%", processCpuPercent), levelColour (processCpuPercent, 25.0, 75.0));

    line (47, "GPU: n/a", juce::Colour (readoutGrey));
}
