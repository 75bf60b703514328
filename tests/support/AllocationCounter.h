#pragma once

#include <cstddef>

// Counts heap allocations made by the calling thread while a scope is armed. The replacement global
// operator new lives in AllocationCounter.cpp; link that file into a test executable to use it.
namespace AllocationCounter
{
std::size_t allocationsOnThisThread() noexcept;

class ScopedArm
{
public:
    ScopedArm() noexcept;
    ~ScopedArm();
    std::size_t count() const noexcept;

private:
    std::size_t start;
};
} // namespace AllocationCounter
