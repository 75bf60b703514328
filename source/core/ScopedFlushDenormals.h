#pragma once

#if defined(__SSE__) || defined(__x86_64__)
#include <xmmintrin.h>
#elif defined(__aarch64__)
#include <cstdint>
#endif

namespace vor38
{

// Sets flush-to-zero (and on x86 denormals-are-zero) for its lifetime and restores the previous mode.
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
    // FPCR.FZ flushes denormal inputs and results of every floating-point and NEON operation.
    ScopedFlushDenormals() noexcept : previous(readFpcr())
    {
        writeFpcr(previous | flushToZero);
    }
    ~ScopedFlushDenormals()
    {
        writeFpcr(previous);
    }

private:
    static constexpr std::uint64_t flushToZero = std::uint64_t{1} << 24; // FPCR.FZ
    static std::uint64_t readFpcr() noexcept
    {
        std::uint64_t fpcr;
        asm volatile("mrs %0, fpcr" : "=r"(fpcr));
        return fpcr;
    }
    static void writeFpcr(std::uint64_t fpcr) noexcept
    {
        asm volatile("msr fpcr, %0" : : "r"(fpcr));
    }
    std::uint64_t previous;
#else
    // Nothing to set on other CPUs (user-provided, so that an instance counts as used).
    ScopedFlushDenormals() noexcept {}
#endif

public:
    ScopedFlushDenormals(const ScopedFlushDenormals&) = delete;
    ScopedFlushDenormals& operator=(const ScopedFlushDenormals&) = delete;
};

} // namespace vor38
