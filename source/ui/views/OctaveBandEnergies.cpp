/*
 * Splits stereo frames into mid and side, passes them down a chain of half-rate stages, and
 * measures each octave band's mid and side energy from a windowed FFT of its stage's newest
 * samples. prepare() picks each band's stage and bin span and sizes every buffer; push() fills the
 * stages' rings; measure() analyses a stage only once enough new samples have arrived there,
 * keeping the other stages' last energies. One complex transform carries mid and side together,
 * and bin symmetry separates them.
 */
#include "ui/views/OctaveBandEnergies.h"

#include "ui/views/BlackmanHarris.h"
#include <algorithm>
#include <cmath>

namespace
{
    constexpr int fewestSamples = 128;   // the main lobe then stays within half a band's lower edge
    // 32 samples at a stage's own rate, a sixteenth of a transform span.
    constexpr int measuringStep = OctaveBandEnergies::transformSize / 16;

    /** One of the halving low-pass's two biquads (Butterworth, corner at an eighth of the rate). */
    struct Section
    {
        double b0, b1, b2, a1, a2;
    };

    // Bilinear-transform low-pass biquads with the corner prewarped by tan(pi/8), normalised so a1
    // and a2 apply to a denominator whose leading term is 1.
    std::array<Section, 2> makeHalvingLowPass()
    {
        const double k = std::tan (juce::MathConstants<double>::pi / 8.0);
        std::array<Section, 2> sections {};
        // The two sections differ only in these Q values.
        const double qs[] { 0.54119610014619701, 1.3065629648763764 };

        for (size_t i = 0; i < sections.size(); ++i)
        {
            const double norm = 1.0 / (1.0 + k / qs[i] + k * k);
            const double b0 = k * k * norm;
            // DC gain is (b0+b1+b2)/(1+a1+a2) = 4k²/4k² = 1, so steady levels pass a stage
            // unchanged.
            sections[i] = { b0, 2.0 * b0, b0, 2.0 * (k * k - 1.0) * norm, (1.0 - k / qs[i] + k * k) * norm };
        }

        return sections;
    }

    // Built once and shared by every stage: the corner is relative to each stage's input rate, so
    // one coefficient set serves all.
    const std::array<Section, 2> halvingLowPass = makeHalvingLowPass();

    /** Both biquads in turn, each in transposed direct form II over two state values. */
    double lowPass (double x, std::array<double, 4>& state) noexcept
    {
        // Each section's output feeds the next; state holds s1 and s2 of section 0, then of
        // section 1.
        for (size_t i = 0; i < halvingLowPass.size(); ++i)
        {
            const auto& c = halvingLowPass[i];
            auto& s1 = state[2 * i];
            auto& s2 = state[2 * i + 1];
            const double y = c.b0 * x + s1;
            s1 = c.b1 * x - c.a1 * y + s2;
            s2 = c.b2 * x - c.a2 * y;
            x = y;
        }

        return x;
    }

    /** The four-term Blackman-Harris window over the given length. */
    float blackmanHarris (int n, int length) noexcept
    {
        // The jmax keeps the divisor at least 1, so a length of 1 or 0 divides by 1 instead of by
        // zero or a negative.
        return static_cast<float> (BlackmanHarris::at (juce::MathConstants<double>::twoPi * n / juce::jmax (1, length - 1)));
    }
}

void OctaveBandEnergies::prepare (double sampleRate, const std::array<float, numBands>& bandCentres)
{
    // At least one stage exists even when every band stays at the full rate.
    int numStages = 1;

    for (size_t b = 0; b < bands.size(); ++b)
    {
        const double low = bandCentres[b] * 0.70710678118654757, high = bandCentres[b] * 1.4142135623730951;
        int stage = 0;

        // A band moves a stage deeper while the next stage's rate is still at least eight times
        // its upper edge. At 48 kHz a 1 kHz band (edges about 707 and 1414 Hz, so 8 x high is
        // about 11314) passes 24000 and 12000 and stops at 6000: stage 2, at 12 kHz.
        while (sampleRate / std::ldexp (1.0, stage + 1) >= 8.0 * high)
            ++stage;

        const double binWidth = sampleRate / std::ldexp (1.0, stage) / transformSize;
        // At 12 kHz a bin is 23.4375 Hz wide, giving bins ceil(30.2) = 31 to floor(60.3) = 60.
        // lowBin stays at least 1 so DC is never summed, both edges stay at or below bin 256, and
        // a band with lowBin above highBin sums nothing.
        bands[b] = { stage, juce::jlimit (1, transformSize / 2, static_cast<int> (std::ceil (low / binWidth))),
                     juce::jlimit (0, transformSize / 2, static_cast<int> (std::floor (high / binWidth))) };
        numStages = juce::jmax (numStages, stage + 1);
    }

    // Every stage is rebuilt fresh (filter states zero, keepNext false, counters zero), so prepare
    // also serves as a full reset.
    stages.assign (static_cast<size_t> (numStages), Stage {});

    for (auto& stage : stages)
    {
        stage.mid.assign (transformSize, 0.0f);
        stage.side.assign (transformSize, 0.0f);
    }

    window.resize (transformSize);
    for (int n = 0; n < transformSize; ++n)
        window[static_cast<size_t> (n)] = blackmanHarris (n, transformSize);

    input.assign (transformSize, {});
    output.assign (transformSize, {});
    latest = {};
}

void OctaveBandEnergies::push (const float* left, const float* right, int numFrames) noexcept
{
    // Mid is half the sum and side half the difference, both in double.
    for (int i = 0; i < numFrames; ++i)
        pushFrame ((static_cast<double> (left[i]) + right[i]) * 0.5, (static_cast<double> (left[i]) - right[i]) * 0.5);
}

void OctaveBandEnergies::pushFrame (double mid, double side) noexcept
{
    for (size_t s = 0; s < stages.size(); ++s)
    {
        auto& stage = stages[s];

        // Every stage but the first filters each sample of the stage before and keeps every other.
        if (s > 0)
        {
            // mid and side become the filtered values, so the next stage filters what this one
            // kept.
            mid = lowPass (mid, stage.filter.mid);
            side = lowPass (side, stage.filter.side);
            // keepNext flips on each incoming sample: the first is kept, the second dropped, and
            // so on. A drop returns at once, so deeper stages only ever see kept samples.
            stage.keepNext = ! stage.keepNext;

            if (! stage.keepNext)
                return;
        }

        // The ring holds transformSize floats; filled saturates at that size while sinceAnalysis
        // keeps counting.
        stage.mid[static_cast<size_t> (stage.write)] = static_cast<float> (mid);
        stage.side[static_cast<size_t> (stage.write)] = static_cast<float> (side);
        stage.write = (stage.write + 1) % transformSize;
        stage.filled = juce::jmin (stage.filled + 1, transformSize);
        ++stage.sinceAnalysis;
    }
}

bool OctaveBandEnergies::measure (Energies& energies) noexcept
{
    // Any stage under 128 samples fails the whole call and leaves energies untouched.
    if (std::any_of (stages.begin(), stages.end(), [] (const Stage& stage) { return stage.filled < fewestSamples; }))
        return false;

    for (size_t s = 0; s < stages.size(); ++s)
    {
        const auto inStage = [s] (const Band& band) { return band.stage == static_cast<int> (s); };

        // A stage is skipped until 32 new samples have arrived, or if no band reads from it; its
        // bands keep their previous values in latest.
        if (stages[s].sinceAnalysis < measuringStep || std::none_of (bands.begin(), bands.end(), inStage))
            continue;

        analyse (stages[s]);
        stages[s].sinceAnalysis = 0;

        for (size_t b = 0; b < bands.size(); ++b)
        {
            if (! inStage (bands[b]))
                continue;

            latest.mid[b] = latest.side[b] = 0.0;

            // Mid went in as the real part and side as the imaginary part of one transform.
            for (int k = bands[b].lowBin; k <= bands[b].highBin; ++k)
            {
                const std::complex<double> z = output[static_cast<size_t> (k)];
                // With input m + i·s, conj(X[N−k]) is M[k] − i·S[k], so z + mirrored is 2·M[k] and
                // z − mirrored is 2i·S[k]: both energies carry the same factor of 4. Bin N/2
                // mirrors itself.
                const std::complex<double> mirrored = std::conj (output[static_cast<size_t> ((transformSize - k) % transformSize)]);
                latest.mid[b] += std::norm (z + mirrored);
                latest.side[b] += std::norm (z - mirrored);
            }
        }
    }

    // Copies every band, including those whose stage was not analysed in this call.
    energies = latest;
    return true;
}

void OctaveBandEnergies::analyse (const Stage& stage) noexcept
{
    // The newest `filled` samples, oldest first: with write 10 and filled 512 the oldest is at 10;
    // with write 200 and filled 200 it is at 0.
    const int length = stage.filled;
    const int oldest = (stage.write - length + transformSize) % transformSize;

    for (int n = 0; n < transformSize; ++n)
    {
        // Until a stage fills, the rest of the transform is zero-padded.
        if (n >= length)
        {
            input[static_cast<size_t> (n)] = {};
            continue;
        }

        const auto index = static_cast<size_t> ((oldest + n) % transformSize);
        // A partial run gets a window of its own length, computed per sample, so the taper spans
        // only the samples present.
        const float w = length == transformSize ? window[static_cast<size_t> (n)] : blackmanHarris (n, length);
        input[static_cast<size_t> (n)] = { stage.mid[index] * w, stage.side[index] * w };
    }

    // Forward complex transform into output, which measure() reads right away; input and output
    // are shared by all stages.
    fft.perform (input.data(), output.data(), false);
}
