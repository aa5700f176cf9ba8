#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <optional>

class QuarvaneAudioProcessor;

/** A small translucent readout of how long the processor takes per block, its load on the
    audio thread and the share of one core that the whole process uses.

    It samples the process's CPU time every 100 ms, shown or not, and repaints only when the
    text it shows changes. A click sets the processor's statistics back to zero.
*/
class PerformanceDisplay : public juce::Component,
                           public juce::Timer
{
public:
    PerformanceDisplay();
    ~PerformanceDisplay() override;

    /** The processor whose statistics are shown; null shows "No processor". */
    void setProcessor (QuarvaneAudioProcessor* processorToShow);

    /** The process's CPU use in percent of one core at the last sample; -1 before the second
        sample and while the system cannot tell.
    */
    double getProcessCpuPercent() const noexcept { return processCpuPercent; }

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    /** Every 100 ms: a CPU sample, then a repaint when the shown text changed. */
    void timerCallback() override;

private:
    void takeCpuSample (std::optional<double> cpuSeconds, std::int64_t nowNanoseconds);
    juce::String signature() const;

    QuarvaneAudioProcessor* processor = nullptr;
    double processCpuPercent = -1.0;
    const double gpuPercent = -1.0; // nothing measures it: the readout says "n/a"
    double previousCpuSeconds = 0.0;
    std::int64_t previousWallTime = 0;
    bool haveCpuSample = false;
    juce::String lastSignature;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PerformanceDisplay)
};
