#pragma once

/** How the oscilloscope splits a stereo frame into its primary and secondary traces.

    Mid/Side gives (L + R) / 2 and (L - R) / 2; Left/Right gives L and R; Mono sum gives
    (L + R) / 2 twice. Tonal/Transient splits the mid signal m with two envelope followers:
    k = (fast - slow) / fast (0 .. 1, 0 while the fast envelope is below 1e-6) gives the
    transient part k m as primary and the tonal part (1 - k) m as secondary. A sample that is
    not finite writes 0 and leaves the envelopes where they were.
*/
class ScopeChannelSplit
{
public:
    /** Splits count frames into the two traces, carrying the envelopes on. */
    void process (int channelMode, const float* left, const float* right, int count,
                  float* primary, float* secondary) noexcept;

    /** A circular stereo history to read from, starting at position. */
    struct HistoryRing
    {
        const float* left;
        const float* right;
        int length;
        int position;
    };

    /** A circular pair of traces to write into, starting at position. */
    struct TraceRing
    {
        float* primary;
        float* secondary;
        int length;
        int position;
    };

    /** Splits count frames of a circular history into circular traces, both wrapping at their
        own lengths (a count beyond the traces' length leaves the newest frames in them).
    */
    void processRing (int channelMode, HistoryRing history, TraceRing traces, int count) noexcept;

    /** Drops the envelopes to 0, as at a change of channel mode. */
    void resetEnvelopes() noexcept    { envelopeFast = envelopeSlow = 0.0f; }

    float getFastEnvelope() const noexcept    { return envelopeFast; }
    float getSlowEnvelope() const noexcept    { return envelopeSlow; }

private:
    void splitTonalTransient (const float* left, const float* right, int count,
                              float* primary, float* secondary) noexcept;

    float envelopeFast = 0.0f;
    float envelopeSlow = 0.0f;
};
