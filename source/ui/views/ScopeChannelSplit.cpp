/*
 * Turns stereo frames into the oscilloscope's two traces. processRing cuts wrapping ring buffers
 * into runs that reach no buffer's end and hands each run to process, which applies the formula of
 * the chosen mode. Only the tonal/transient mode keeps state: its two envelopes carry over from
 * call to call, so calls should feed consecutive frames.
 */
#include "ui/views/ScopeChannelSplit.h"

#include <juce_core/juce_core.h>

#include <cmath>

namespace
{
    constexpr float fastCoefficient = 0.02f;
    constexpr float slowCoefficient = 0.0003f;
    constexpr float silentScopeEnvelope = 1.0e-6f;

    inline float finiteSample (float x) noexcept    { return std::isfinite (x) ? x : 0.0f; }
}

void ScopeChannelSplit::processRing (int channelMode, HistoryRing history, TraceRing traces, int count) noexcept
{
    while (count > 0)
    {
        // Each run stops where either ring wraps first. With traces of length 8 at position 6,
        // history of length 10 at position 3 and count 5, the first run is 2 frames, and then the
        // traces wrap to 0.
        const int piece = juce::jmin (count, traces.length - traces.position, history.length - history.position);
        process (channelMode, history.left + history.position, history.right + history.position, piece,
                 traces.primary + traces.position, traces.secondary + traces.position);
        traces.position = (traces.position + piece) % traces.length;
        history.position = (history.position + piece) % history.length;
        count -= piece;
    }
}

void ScopeChannelSplit::process (int channelMode, const float* left, const float* right, int count,
                                 float* primary, float* secondary) noexcept
{
    switch (channelMode)
    {
        case 1:
            for (int i = 0; i < count; ++i)
            {
                primary[i] = finiteSample (left[i]);
                secondary[i] = finiteSample (right[i]);
            }
            break;

        case 2:
            splitTonalTransient (left, right, count, primary, secondary);
            break;

        case 3:
            for (int i = 0; i < count; ++i)
                primary[i] = secondary[i] = finiteSample ((left[i] + right[i]) * 0.5f);
            break;

        default:
            for (int i = 0; i < count; ++i)
            {
                primary[i] = finiteSample ((left[i] + right[i]) * 0.5f);
                secondary[i] = finiteSample ((left[i] - right[i]) * 0.5f);
            }
            break;
    }
}

void ScopeChannelSplit::splitTonalTransient (const float* left, const float* right, int count,
                                             float* primary, float* secondary) noexcept
{
    for (int i = 0; i < count; ++i)
    {
        const float raw = (left[i] + right[i]) * 0.5f;
        // A non-finite mid gets weight 0, so neither envelope moves on that frame instead of
        // turning NaN for good.
        const float weight = std::isfinite (raw) ? 1.0f : 0.0f;
        const float mid = finiteSample (raw);

        envelopeFast += (std::abs (mid) - envelopeFast) * fastCoefficient * weight;
        envelopeSlow += (std::abs (mid) - envelopeSlow) * slowCoefficient * weight;

        // With fast 0.5 and slow 0.1 the ratio is 0.8, so most of the sample goes to the transient
        // trace; the jmax keeps the divisor above 0.
        const float ratio = (envelopeFast - envelopeSlow) / juce::jmax (envelopeFast, silentScopeEnvelope);
        // While slow exceeds fast the ratio is negative and clamps to 0, giving everything to the
        // tonal trace.
        const float k = envelopeFast > silentScopeEnvelope ? juce::jlimit (0.0f, 1.0f, ratio) : 0.0f;

        primary[i] = k * mid;
        secondary[i] = (1.0f - k) * mid;
    }
}
