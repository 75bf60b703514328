/*
 * Picks the kernel table for a run. The paths built into this binary are filtered once, on first
 * use, by a CPU check into a list ordered slowest first, so its last entry is the fastest.
 * Availability queries, the VOR38_SIMD override in defaultSimdPath and the lookup in lstmKernels
 * all read that one list, and any request for a path not in it falls back to the fastest.
 */
#include "core/LstmKernels.h"

#include "core/CpuFeatures.h"
#include "core/LstmKernelTables.h"

#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace vor38
{

namespace
{

// Every path, built or not, so a name is still recognised when its kernels are absent from this
// build and can be reported as not available rather than unknown.
constexpr std::array allPaths{SimdPath::baseline, SimdPath::avx2, SimdPath::avx512, SimdPath::neon,
                              SimdPath::plain};

// The paths of this build, slowest first.
#if defined(VOR38_X86_KERNELS)
constexpr std::array builtPaths{SimdPath::plain, SimdPath::baseline, SimdPath::avx2, SimdPath::avx512};
#elif defined(VOR38_NEON_KERNELS)
constexpr std::array builtPaths{SimdPath::plain, SimdPath::neon};
#else
constexpr std::array builtPaths{SimdPath::plain};
#endif

bool runsOnThisCpu(SimdPath path) noexcept
{
    switch (path)
    {
    case SimdPath::avx2:
        return cpuFeatures().avx2Fma;
    case SimdPath::avx512:
        return cpuFeatures().avx512;
    case SimdPath::baseline:
    case SimdPath::neon:
    case SimdPath::plain:
        return true;
    }
    // Reached only for a value outside the enumerators.
    return false;
}

struct AvailablePaths
{
    // Only the first count entries are meaningful; the array is sized for the case where every
    // built path runs.
    std::array<SimdPath, builtPaths.size()> paths{};
    std::size_t count = 0;
};

AvailablePaths probeAvailablePaths() noexcept
{
    AvailablePaths available;
    for (const SimdPath path : builtPaths)
        if (runsOnThisCpu(path))
            available.paths[available.count++] = path;
    return available;
}

const AvailablePaths& availablePathList() noexcept
{
    // Function-local static: the probe runs once, and its initialisation is thread-safe.
    static const AvailablePaths available = probeAvailablePaths();
    return available;
}

// One line on stderr, once per process: every network instance asks for the default path.
void reportForcedPathIgnored(const char* requested, const char* reason) noexcept
{
    // An atomic flag, so first calls from several threads still print at most one line.
    static std::atomic_flag reported;
    if (!reported.test_and_set())
        std::fprintf(stderr, "VOR38_SIMD=%s: %s; using the %s kernels\n", requested, reason,
                     simdPathName(fastestSimdPath()));
}

} // namespace

bool cpuHasAvx2Fma() noexcept
{
    return simdPathAvailable(SimdPath::avx2);
}

bool simdPathAvailable(SimdPath path) noexcept
{
    for (const SimdPath available : availableSimdPaths())
        if (available == path)
            return true;
    return false;
}

std::span<const SimdPath> availableSimdPaths() noexcept
{
    const auto& available = availablePathList();
    return {available.paths.data(), available.count};
}

SimdPath fastestSimdPath() noexcept
{
    // plain is in every builtPaths and runsOnThisCpu always accepts it, so the list is never empty
    // and back() is valid.
    return availableSimdPaths().back();
}

SimdPath defaultSimdPath() noexcept
{
    const char* forced = std::getenv("VOR38_SIMD");
    if (forced == nullptr || *forced == '\0')
        return fastestSimdPath();
    // For example, VOR38_SIMD=avx512 in an arm64 build matches a name here, fails
    // simdPathAvailable and gives the fastest path with a message.
    for (const SimdPath path : allPaths)
        if (std::string_view(forced) == simdPathName(path))
        {
            if (simdPathAvailable(path))
                return path;
            reportForcedPathIgnored(forced, "not available on this CPU");
            return fastestSimdPath();
        }
    reportForcedPathIgnored(forced, "unknown kernel set (avx512, avx2, baseline, neon or plain)");
    return fastestSimdPath();
}

const LstmKernels& lstmKernels(SimdPath path) noexcept
{
    // Done before the switch, so the default case serves plain as well as any path whose case is
    // not compiled in.
    if (!simdPathAvailable(path))
        path = fastestSimdPath();
    switch (path)
    {
#if defined(VOR38_X86_KERNELS)
    case SimdPath::baseline:
        return detail::baselineLstmKernels();
    case SimdPath::avx2:
        return detail::avx2LstmKernels();
    case SimdPath::avx512:
        return detail::avx512LstmKernels();
#endif
#if defined(VOR38_NEON_KERNELS)
    case SimdPath::neon:
        return detail::neonLstmKernels();
#endif
    default:
        return detail::plainLstmKernels();
    }
}

const char* simdPathName(SimdPath path) noexcept
{
    switch (path)
    {
    case SimdPath::baseline:
        return "baseline";
    case SimdPath::avx2:
        return "avx2";
    case SimdPath::avx512:
        return "avx512";
    case SimdPath::neon:
        return "neon";
    case SimdPath::plain:
        return "plain";
    }
    return "unknown";
}

std::optional<SimdPath> parseSimdPath(std::string_view name) noexcept
{
    for (const SimdPath path : allPaths)
        if (name == simdPathName(path))
            return path;
    // Tested after the real names. Each call reads the environment again.
    if (name == "auto")
        return defaultSimdPath();
    return std::nullopt;
}

} // namespace vor38
