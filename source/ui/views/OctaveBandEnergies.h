#pragma once

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <complex>
#include <vector>

/** The mid and side energy of ten octave bands, each measured from its own octave at any rate.

    Mid and side pass through a chain of stages, each at half the rate of the one before (a
    fourth-order low-pass at an eighth of its input rate, then every other sample kept; what it
    lets through into the analysed range lies more than 80 dB down). A band is read from a
    512-point transform under a Blackman-Harris window (side lobes 92 dB down) at the slowest
    stage whose rate is at least eight times its upper edge, or the full rate for the bands near
    the top: every octave spans 16 to 32 bins there, so the window's main lobe (four bins on
    each side) takes in little beyond its edges, and nothing from an octave or more away.

    The low bands see long spans (1.4 s for the 31.5 Hz octave at 48 kHz); until a stage holds
    a full span its newest samples are analysed under a window of their length. Nothing is
    measured until every stage holds 128 (a third of a second at most), as a band's width is
    judged against the loudest band.

    The message thread's alone; everything is allocated by prepare().
*/
class OctaveBandEnergies
{
public:
    static constexpr int numBands = 10;
    static constexpr int transformOrder = 9;
    static constexpr int transformSize = 1 << transformOrder;

    struct Energies
    {
        std::array<double, numBands> mid {}, side {};
    };

    /** New rate and band centres (Hz): stages chosen, everything cleared. */
    void prepare (double sampleRate, const std::array<float, numBands>& bandCentres);

    /** Takes frames in order of time. Every value must be finite. */
    void push (const float* left, const float* right, int numFrames) noexcept;

    /** The bands' energies over each one's newest span; false (and nothing measured) while a
        stage holds too few samples to tell its bands apart. A stage's bands are measured again
        once it has taken a sixteenth of a span since they last were, so the slow stages of the
        low bands cost little. */
    bool measure (Energies& energies) noexcept;

private:
    struct Filter
    {
        std::array<double, 4> mid {}, side {};   // two biquads' states each
    };

    struct Stage
    {
        Filter filter;   // runs at the rate of the stage before
        bool keepNext = false;
        std::vector<float> mid, side;
        int write = 0, filled = 0;
        int sinceAnalysis = 0;   // samples taken since its bands were last measured
    };

    struct Band
    {
        int stage = 0, lowBin = 1, highBin = 0;
    };

    void pushFrame (double mid, double side) noexcept;
    void analyse (const Stage& stage) noexcept;

    std::vector<Stage> stages;
    std::array<Band, numBands> bands {};
    Energies latest;
    std::vector<float> window;
    std::vector<std::complex<float>> input, output;
    juce::dsp::FFT fft { transformOrder };
};
