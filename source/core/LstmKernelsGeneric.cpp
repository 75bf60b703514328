// Baseline kernels for CPUs other than x86-64 (arm64 today): four-float vectors written with the
// GCC/Clang vector extensions, which the compiler maps to the target's SIMD registers (NEON on
// arm64). Where the target has fused multiply-add, GCC fuses a * b + c (its default
// -ffp-contract=fast), so the degree-5 polynomial is the accurate one here.
#include "core/LstmKernelTables.h"

#include <cstdint>
#include <cstring>

namespace
{

struct Generic
{
    using V = float __attribute__((vector_size(16)));
    using I = std::int32_t __attribute__((vector_size(16)));
    static constexpr bool broadcastsFromLanes = false;
    static constexpr int exp2Degree = 5;
    static constexpr int width = 4;
    static constexpr int monoPassVectors = 10;
    static constexpr int stereoPassVectors = 4;

    static V load(const float* p) noexcept
    {
        V v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    static void store(float* p, V v) noexcept { std::memcpy(p, &v, sizeof v); }
    static V set1(float x) noexcept { return V{x, x, x, x}; }
    static V broadcast(const float* p) noexcept { return set1(*p); }
    template <int Lane> static V broadcastLane(const float* p) noexcept { return set1(p[Lane]); }
    static V add(V a, V b) noexcept { return a + b; }
    static V sub(V a, V b) noexcept { return a - b; }
    static V mul(V a, V b) noexcept { return a * b; }
    static V div(V a, V b) noexcept { return a / b; }
    // The second operand when either is NaN, as the x86 min/max instructions: exp2Bounded relies on it.
    static V min(V a, V b) noexcept { return a < b ? a : b; }
    static V max(V a, V b) noexcept { return a > b ? a : b; }
    static V mulAdd(V a, V b, V c) noexcept { return a * b + c; }
    static V mulAddColumn(V h, const float* column, V acc) noexcept { return mulAdd(h, load(column), acc); }
    // Round to nearest, ties to even, as cvtps2dq: adding and subtracting 1.5 * 2^23 leaves the
    // integer part of any |a| < 2^22 (exp2Bounded passes |a| <= 60).
    static I roundToInt(V a) noexcept
    {
        const V shifter = set1(12582912.0f);
        return __builtin_convertvector((a + shifter) - shifter, I);
    }
    static V toFloat(I n) noexcept { return __builtin_convertvector(n, V); }
    // p * 2^n for normal p and results: n added to the exponent field.
    static V addToExponent(V p, I n) noexcept
    {
        I bits;
        std::memcpy(&bits, &p, sizeof bits);
        bits += n << 23;
        std::memcpy(&p, &bits, sizeof p);
        return p;
    }
    // Pairs first, in the order of the x86 kernels.
    static float sum(V v) noexcept { return (v[0] + v[2]) + (v[1] + v[3]); }
};

} // namespace

#include "core/LstmKernelBody.h"

namespace vor38::detail
{

const LstmKernels& baselineLstmKernels() noexcept
{
    static constexpr LstmKernels table = makeKernelTable<Generic>(SimdPath::baseline);
    return table;
}

} // namespace vor38::detail
