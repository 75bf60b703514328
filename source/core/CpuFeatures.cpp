#include "core/CpuFeatures.h"

#if defined(__x86_64__)
#include <cpuid.h>
#include <cstdint>
#endif

namespace vor38
{

namespace
{

#if defined(__x86_64__)

// XCR0, the register states the operating system enables (Intel SDM vol. 1, 13.3). Read with the
// instruction itself: _xgetbv() would need this file compiled with -mxsave.
std::uint64_t enabledRegisterStates() noexcept
{
    std::uint32_t low = 0, high = 0;
    asm volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
    return (std::uint64_t{high} << 32) | low;
}

CpuFeatures probe() noexcept
{
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx))
        return {};
    const bool fma = (ecx & bit_FMA) != 0;
    // Without OSXSAVE there is no XCR0 to ask, and no AVX state.
    if ((ecx & bit_OSXSAVE) == 0 || (ecx & bit_AVX) == 0)
        return {};
    if (!__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx))
        return {};

    constexpr std::uint64_t xmmYmmState = 0x6;     // bits 1 (SSE) and 2 (AVX)
    constexpr std::uint64_t opmaskZmmState = 0xe0; // bits 5 (opmask), 6 (ZMM_Hi256), 7 (Hi16_ZMM)
    const std::uint64_t xcr0 = enabledRegisterStates();
    const bool ymmEnabled = (xcr0 & xmmYmmState) == xmmYmmState;
    const bool zmmEnabled = ymmEnabled && (xcr0 & opmaskZmmState) == opmaskZmmState;

    CpuFeatures features;
    features.avx2Fma = ymmEnabled && fma && (ebx & bit_AVX2) != 0;
    features.avx512 = zmmEnabled && features.avx2Fma && (ebx & bit_AVX512F) != 0 && (ebx & bit_AVX512DQ) != 0;
    return features;
}

#else

CpuFeatures probe() noexcept
{
    return {};
}

#endif

} // namespace

const CpuFeatures& cpuFeatures() noexcept
{
    static const CpuFeatures features = probe();
    return features;
}

} // namespace vor38
