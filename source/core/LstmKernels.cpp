#include "core/LstmKernels.h"

#include "core/LstmKernelTables.h"

#include <cstdlib>

namespace vor38
{

bool cpuHasAvx2Fma() noexcept
{
#if defined(__x86_64__)
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
#else
    return false;
#endif
}

SimdPath defaultSimdPath() noexcept
{
    const char* forced = std::getenv("VOR38_SIMD");
    if (forced != nullptr && std::string_view(forced) == "baseline")
        return SimdPath::baseline;
    return cpuHasAvx2Fma() ? SimdPath::avx2 : SimdPath::baseline;
}

const LstmKernels& lstmKernels([[maybe_unused]] SimdPath path) noexcept
{
#if defined(__x86_64__)
    if (path == SimdPath::avx2 && cpuHasAvx2Fma())
        return detail::avx2LstmKernels();
#endif
    return detail::baselineLstmKernels();
}

const char* simdPathName(SimdPath path) noexcept
{
    return path == SimdPath::avx2 ? "avx2" : "baseline";
}

std::optional<SimdPath> parseSimdPath(std::string_view name) noexcept
{
    if (name == "baseline")
        return SimdPath::baseline;
    if (name == "avx2")
        return SimdPath::avx2;
    if (name == "auto")
        return defaultSimdPath();
    return std::nullopt;
}

} // namespace vor38
