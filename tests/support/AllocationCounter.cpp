/*
 * Counts heap allocations made on the current thread while a ScopedAllocationCount lives. When
 * QUARVANE_COUNT_ALLOCATIONS is set, every global new and delete form is replaced. Each new form
 * bumps a thread-local counter while the thread's flag is on, then takes memory from malloc or
 * aligned_alloc, and every delete form hands it back to free. Scopes may nest: each one records
 * the flag and counter at its start. Without the macro the counter never moves, so getCount is
 * always 0.
 */
#include "support/AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace
{
    // Both are per thread, so allocations on other threads never reach this thread's count.
    thread_local bool counting = false;
    thread_local std::size_t allocations = 0;
}

ScopedAllocationCount::ScopedAllocationCount() noexcept
    : wasCounting (counting), countAtStart (allocations)
{
    counting = true;
}

ScopedAllocationCount::~ScopedAllocationCount()
{
    // The outer scope's flag comes back rather than false, so an outer scope keeps counting after
    // an inner one ends.
    counting = wasCounting;
}

std::size_t ScopedAllocationCount::getCount() const noexcept
{
    // The counter is never reset; a scope that began at 5 and saw three allocations reports 8 - 5
    // = 3, inner scopes' allocations included.
    return allocations - countAtStart;
}

// ThreadSanitizer's runtime owns operator new itself, so its build counts nothing (it only runs
// the threaded tests, none of which count allocations).
#if QUARVANE_COUNT_ALLOCATIONS
namespace
{
    void* allocate (std::size_t size)
    {
        if (counting)
            ++allocations;

        // A zero-byte request asks malloc for 1 byte, so that null can only mean the memory ran
        // out.
        if (void* p = std::malloc (size == 0 ? 1 : size))
            return p;

        throw std::bad_alloc();
    }

    void* allocateAligned (std::size_t size, std::align_val_t alignment)
    {
        if (counting)
            ++allocations;

        const auto align = static_cast<std::size_t> (alignment);
        // aligned_alloc needs a size that is a multiple of the alignment: 100 bytes at 64 round to
        // (100 + 63) / 64 * 64 = 128, and 0 becomes one alignment's worth.
        const auto rounded = (size + align - 1) / align * align;

        if (void* p = std::aligned_alloc (align, rounded == 0 ? align : rounded))
            return p;

        throw std::bad_alloc();
    }

    // The nothrow forms (std::stable_sort's temporary buffer uses them) must come from the same
    // allocator as the deletes below, or AddressSanitizer reports a new/free mismatch.
    template <typename Allocate>
    void* allocateOrNull (Allocate&& allocateFunction) noexcept
    {
        // Only bad_alloc turns into null, as the nothrow forms require; these forms are counted
        // too, through allocate.
        try { return allocateFunction(); }
        catch (const std::bad_alloc&) { return nullptr; }
    }
}

void* operator new (std::size_t size)                                   { return allocate (size); }
void* operator new[] (std::size_t size)                                 { return allocate (size); }
void* operator new (std::size_t size, std::align_val_t a)               { return allocateAligned (size, a); }
void* operator new[] (std::size_t size, std::align_val_t a)             { return allocateAligned (size, a); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept   { return allocateOrNull ([=] { return allocate (size); }); }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { return allocateOrNull ([=] { return allocate (size); }); }
void* operator new (std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept   { return allocateOrNull ([=] { return allocateAligned (size, a); }); }
void* operator new[] (std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept { return allocateOrNull ([=] { return allocateAligned (size, a); }); }
// Memory from malloc and from aligned_alloc alike goes back through free, so every delete form
// ignores its size and alignment arguments.
void operator delete (void* p) noexcept                                 { std::free (p); }
void operator delete[] (void* p) noexcept                               { std::free (p); }
void operator delete (void* p, std::size_t) noexcept                    { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept                  { std::free (p); }
void operator delete (void* p, std::align_val_t) noexcept               { std::free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept             { std::free (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept  { std::free (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
void operator delete (void* p, const std::nothrow_t&) noexcept          { std::free (p); }
void operator delete[] (void* p, const std::nothrow_t&) noexcept        { std::free (p); }
void operator delete (void* p, std::align_val_t, const std::nothrow_t&) noexcept   { std::free (p); }
void operator delete[] (void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free (p); }
#endif
