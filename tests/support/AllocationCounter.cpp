/*
 * Every global operator new and delete form defined here goes through malloc or the aligned
 * allocator, and each new counts one allocation while the calling thread has at least one
 * ScopedArm alive. The counter and the arm depth are thread_local, so allocations on other threads
 * never reach a test's count. Deletes are not counted; each one returns memory to the allocator
 * its new form used.
 */
#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace
{
thread_local std::size_t allocations = 0;
// A depth rather than a flag lets arms nest; an allocation still adds one however many arms are
// alive.
thread_local int armedDepth = 0;

void* allocate(std::size_t size)
{
    if (armedDepth > 0)
        ++allocations;
    // A zero-byte request is served with one byte, so new still returns a real block.
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* allocateAligned(std::size_t size, std::align_val_t alignment)
{
    if (armedDepth > 0)
        ++allocations;
    const auto a = static_cast<std::size_t>(alignment);
#ifdef _WIN32
    // The Windows C run-time has no aligned_alloc; its aligned blocks go back through _aligned_free.
    if (void* p = _aligned_malloc(size == 0 ? 1 : size, a))
        return p;
#else
    // aligned_alloc wants a size that is a multiple of the alignment, so the size is rounded up:
    // 40 bytes at alignment 32 becomes (40 + 31) / 32 x 32 = 64.
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a))
        return p;
#endif
    throw std::bad_alloc();
}

void freeAligned(void* p) noexcept
{
#ifdef _WIN32
    _aligned_free(p);
#else
    std::free(p);
#endif
}
} // namespace

void* operator new(std::size_t size)
{
    return allocate(size);
}
void* operator new[](std::size_t size)
{
    return allocate(size);
}
void* operator new(std::size_t size, std::align_val_t alignment)
{
    return allocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return allocateAligned(size, alignment);
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept
{
    freeAligned(p);
}
void operator delete[](void* p, std::align_val_t) noexcept
{
    freeAligned(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept
{
    freeAligned(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept
{
    freeAligned(p);
}

namespace AllocationCounter
{
std::size_t allocationsOnThisThread() noexcept
{
    return allocations;
}

ScopedArm::ScopedArm() noexcept : start(allocations)
{
    ++armedDepth;
}

ScopedArm::~ScopedArm()
{
    --armedDepth;
}

std::size_t ScopedArm::count() const noexcept
{
    // Counts allocations since this arm was made, including any made while nested arms were alive.
    return allocations - start;
}
} // namespace AllocationCounter
