#pragma once

#include <cstddef>

/** Counts heap allocations made by the calling thread while a scope is active.

    The test executables replace the global operator new; every allocation made on a thread
    inside a ScopedAllocationCount is counted, so a test can run code the way the audio thread
    would and insist that nothing was allocated.
*/
class ScopedAllocationCount
{
public:
    ScopedAllocationCount() noexcept;
    ~ScopedAllocationCount();

    std::size_t getCount() const noexcept;

    ScopedAllocationCount (const ScopedAllocationCount&) = delete;
    ScopedAllocationCount& operator= (const ScopedAllocationCount&) = delete;

private:
    bool wasCounting;
    std::size_t countAtStart;
};
