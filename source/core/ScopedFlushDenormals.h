#pragma once

#if defined(__SSE__) || defined(__x86_64__)
#include <xmmintrin.h>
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
#else
    ScopedFlushDenormals() noexcept = default;
#endif

public:
    ScopedFlushDenormals(const ScopedFlushDenormals&) = delete;
    ScopedFlushDenormals& operator=(const ScopedFlushDenormals&) = delete;
};

} // namespace vor38
