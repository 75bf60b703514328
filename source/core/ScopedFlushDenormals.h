#pragma once

#if defined(__SSE__) || defined(__x86_64__)
#include <xmmintrin.h>
#elif defined(__aarch64__)
#include <cstdint>
#endif

namespace vor38
{

// Sets flush-to-zero and denormals-are-zero for its lifetime and restores the previous mode.
// Recurrent states that decay towards zero would otherwise slow down by orders of magnitude.
class ScopedFlushDenormals
{
public:
#if defined(__SSE__) || defined(__x86_64__)
    ScopedFlushDenormals() noexcept : previous(_mm_getcsr())
    {
        _mm_setcsr(previous | flushBits);
    }
    ~ScopedFlushDenormals()
    {
        _mm_setcsr(previous);
    }

private:
    static constexpr unsigned int flushBits = 0x8040u; // FTZ (bit 15) | DAZ (bit 6)
    unsigned int previous;
#elif defined(__aarch64__)
    ScopedFlushDenormals() noexcept : previous(readFpcr())
    {
        writeFpcr(previous | flushToZero);
    }
    ~ScopedFlushDenormals()
    {
        writeFpcr(previous);
    }

private:
    // FPCR.FZ (bit 24): denormal inputs and results become zero (Arm ARM, "FPCR, Floating-point
    // Control Register").
    static constexpr std::uint64_t flushToZero = std::uint64_t{1} << 24;
    static std::uint64_t readFpcr() noexcept
    {
        std::uint64_t value;
        asm volatile("mrs %0, fpcr" : "=r"(value));
        return value;
    }
    static void writeFpcr(std::uint64_t value) noexcept
    {
        asm volatile("msr fpcr, %0" : : "r"(value));
    }
    std::uint64_t previous;
#else
    ScopedFlushDenormals() noexcept = default;
#endif

public:
    ScopedFlushDenormals(const ScopedFlushDenormals&) = delete;
    ScopedFlushDenormals& operator=(const ScopedFlushDenormals&) = delete;
};

} // namespace vor38
