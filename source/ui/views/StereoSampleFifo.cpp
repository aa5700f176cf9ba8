/*
 * Implements the stereo frame queue as two parallel rings of floats, one per channel, that share a
 * single pair of indices. push copies into both rings at the write index, wrapping once at the
 * end, and only then publishes the new write index. drainToHistory copies everything from the read
 * index onward into two circular history buffers and then advances the read index. One ring slot
 * is always left unused so that equal indices mean empty. getHistorySample counts back from the
 * history write position.
 */
#include "ui/views/StereoSampleFifo.h"

#include <algorithm>
#include <cstring>

namespace
{
    void copyFrames (float* destination, const float* source, int numFrames) noexcept
    {
        // Skips the copy when the count is zero or negative, which is common for the second half
        // of a wrap that has nothing to copy.
        if (numFrames > 0)
            std::memcpy (destination, source, sizeof (float) * static_cast<size_t> (numFrames));
    }
}

// The ring has at least two slots, because one is always left unused and push needs at least one
// usable slot.
StereoSampleFifo::StereoSampleFifo (int capacityFrames, int historyLengthFrames)
    : capacity (std::max (2, capacityFrames)),
      queue0 (static_cast<size_t> (capacity), 0.0f),
      queue1 (static_cast<size_t> (capacity), 0.0f),
      history0 (static_cast<size_t> (std::max (0, historyLengthFrames)), 0.0f),
      history1 (static_cast<size_t> (std::max (0, historyLengthFrames)), 0.0f),
      historyLength (std::max (0, historyLengthFrames))
{
}

void StereoSampleFifo::push (const float* channel0, const float* channel1, int numFrames) noexcept
{
    if (channel0 == nullptr || channel1 == nullptr || numFrames <= 0)
        return;

    const int w = writeIndex.load (std::memory_order_relaxed);
    const int r = readIndex.load (std::memory_order_acquire);
    // For example, with capacity 8, w = 5 and r = 2 this gives 2 - 5 + 8 = 5 free, and n is at
    // most 4. Keeping one slot unused means a full ring never looks like an empty one (w == r).
    const int freeFrames = w >= r ? r - w + capacity : r - w;
    const int n = std::min (numFrames, freeFrames - 1);

    if (n <= 0)
        return;

    // For example, with capacity 8, w = 6 and n = 4, two frames go to slots 6..7 and the other two
    // wrap to slots 0..1.
    const int first = std::min (n, capacity - w);
    const int second = n - first;

    copyFrames (queue0.data() + w, channel0, first);
    copyFrames (queue1.data() + w, channel1, first);
    copyFrames (queue0.data(), channel0 + first, second);
    copyFrames (queue1.data(), channel1 + first, second);

    // The index is stored after both copies, so a consumer that loads it with acquire sees the
    // frames it covers.
    writeIndex.store ((w + n) % capacity, std::memory_order_seq_cst);
}

void StereoSampleFifo::pushBuffer (const juce::AudioBuffer<float>& buffer) noexcept
{
    const int numChannels = buffer.getNumChannels();

    if (numChannels <= 0 || buffer.getNumSamples() <= 0)
        return;

    push (buffer.getReadPointer (0), buffer.getReadPointer (numChannels > 1 ? 1 : 0), buffer.getNumSamples());
}

int StereoSampleFifo::getNumAvailable() const noexcept
{
    // The acquire load pairs with the producer's store, so every frame counted here has already
    // been copied.
    const int available = writeIndex.load (std::memory_order_acquire) - readIndex.load (std::memory_order_relaxed);
    return available < 0 ? available + capacity : available;
}

int StereoSampleFifo::drainToHistory() noexcept
{
    const int r = readIndex.load (std::memory_order_relaxed);
    const int available = getNumAvailable();

    if (available <= 0)
        return 0;

    // When there is no usable history, the waiting frames are still consumed so the queue cannot
    // fill, but 0 is reported.
    if (historyLength <= 0 || historyWritePos < 0 || historyWritePos >= historyLength)
    {
        readIndex.store ((r + available) % capacity, std::memory_order_seq_cst);
        return 0;
    }

    const int first = std::min (available, capacity - r);
    const int second = available - first;

    const auto moveToHistory = [this] (int from, int count)
    {
        while (count > 0)
        {
            // Each chunk stops at the end of the history, and the position then wraps to 0 for the
            // rest.
            const int chunk = std::min (count, historyLength - historyWritePos);
            copyFrames (history0.data() + historyWritePos, queue0.data() + from, chunk);
            copyFrames (history1.data() + historyWritePos, queue1.data() + from, chunk);
            historyWritePos = (historyWritePos + chunk) % historyLength;
            from += chunk;
            count -= chunk;
        }
    };

    moveToHistory (r, first);
    moveToHistory (0, second);

    readIndex.store ((r + available) % capacity, std::memory_order_seq_cst);
    return available;
}

void StereoSampleFifo::discardAvailable() noexcept
{
    // The read index jumps to the write index: only the consumer ever writes it.
    readIndex.store (writeIndex.load (std::memory_order_acquire), std::memory_order_seq_cst);
}

void StereoSampleFifo::setHistoryLength (int length)
{
    historyLength = std::max (0, length);
    history0.assign (static_cast<size_t> (historyLength), 0.0f);
    history1.assign (static_cast<size_t> (historyLength), 0.0f);
    historyWritePos = 0;
}

const float* StereoSampleFifo::getHistory (int channel) const noexcept
{
    return channel == 0 ? history0.data() : history1.data();
}

float StereoSampleFifo::getHistorySample (int channel, int age) const noexcept
{
    if (historyLength <= 0)
        return 0.0f;

    // The double modulo keeps a negative value in range. For example, with length 4, position 0
    // and age 0: (-1 % 4 + 4) % 4 = 3, the last slot written.
    const int index = ((historyWritePos - 1 - age) % historyLength + historyLength) % historyLength;
    return getHistory (channel)[index];
}
