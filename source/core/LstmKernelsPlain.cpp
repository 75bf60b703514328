// Kernels in portable C++ for any CPU: no intrinsics, four-float "vectors" the compiler may map to
// whatever the target has. Compiled without contraction of a * b + c into fused multiply-adds
// (-ffp-contract=off), so every operation rounds as written and the results are the same on every
// target, bit for bit.
#include "core/LstmKernelTables.h"

#include <bit>
#include <cstdint>

namespace
{

struct Plain
{
    static constexpr int width = 4;
    struct V
    {
        float lane[width];
    };
    struct I
    {
        std::int32_t lane[width];
    };
    static constexpr int vectorsPerLoad = 1;
    static constexpr bool broadcastsFromLanes = false;
    // Without fused multiply-add each degree costs a rounding more: the shorter polynomial.
    static constexpr bool scalesByFloatExponent = false;
    static constexpr int exp2Degree = 4;
    static constexpr int monoPassVectors = 10;
    static constexpr int stereoPassVectors = 4;

    template <class F> static V map(V a, V b, F f) noexcept
    {
        V r;
        for (int k = 0; k < width; ++k)
            r.lane[k] = f(a.lane[k], b.lane[k]);
        return r;
    }

    static V load(const float* p) noexcept
    {
        V r;
        for (int k = 0; k < width; ++k)
            r.lane[k] = p[k];
        return r;
    }
    static void store(float* p, V v) noexcept
    {
        for (int k = 0; k < width; ++k)
            p[k] = v.lane[k];
    }
    static V set1(float x) noexcept { return {{x, x, x, x}}; }
    static V broadcast(const float* p) noexcept { return set1(*p); }
    template <int Lane> static V broadcastLane(const float* p) noexcept { return set1(p[Lane]); }
    static V add(V a, V b) noexcept
    {
        return map(a, b, [](float x, float y) { return x + y; });
    }
    static V sub(V a, V b) noexcept
    {
        return map(a, b, [](float x, float y) { return x - y; });
    }
    static V mul(V a, V b) noexcept
    {
        return map(a, b, [](float x, float y) { return x * y; });
    }
    static V div(V a, V b) noexcept
    {
        return map(a, b, [](float x, float y) { return x / y; });
    }
    // The second operand when either is NaN, as the x86 instructions do: a NaN pre-activation is
    // clamped like a large one.
    static V min(V a, V b) noexcept
    {
        return map(a, b, [](float x, float y) { return x < y ? x : y; });
    }
    static V max(V a, V b) noexcept
    {
        return map(a, b, [](float x, float y) { return x > y ? x : y; });
    }
    static V mulAdd(V a, V b, V c) noexcept { return add(mul(a, b), c); }
    static V mulAddColumn(V h, const float* column, V acc) noexcept { return mulAdd(h, load(column), acc); }
    // Round to nearest, ties to even, for |x| < 2^22: adding 1.5 * 2^23 leaves no fraction bits, so
    // the sum is rounded to an integer; subtracting it again is exact.
    static I roundToInt(V a) noexcept
    {
        constexpr float roundingBias = 12582912.0f; // 1.5 * 2^23
        I n;
        for (int k = 0; k < width; ++k)
            n.lane[k] = static_cast<std::int32_t>((a.lane[k] + roundingBias) - roundingBias);
        return n;
    }
    static V toFloat(I n) noexcept
    {
        V r;
        for (int k = 0; k < width; ++k)
            r.lane[k] = static_cast<float>(n.lane[k]);
        return r;
    }
    // p * 2^n for normal p and results: n added to the exponent field.
    static V addToExponent(V p, I n) noexcept
    {
        V r;
        for (int k = 0; k < width; ++k)
            r.lane[k] = std::bit_cast<float>(std::bit_cast<std::uint32_t>(p.lane[k]) +
                                             (static_cast<std::uint32_t>(n.lane[k]) << 23));
        return r;
    }
    // Pairs (0, 2) and (1, 3) first, as the SSE2 kernels add.
    static float sum(V v) noexcept { return (v.lane[0] + v.lane[2]) + (v.lane[1] + v.lane[3]); }
};

} // namespace

#include "core/LstmKernelBody.h"

namespace vor38::detail
{

const LstmKernels& plainLstmKernels() noexcept
{
    static constexpr LstmKernels table = makeKernelTable<Plain>(SimdPath::plain);
    return table;
}

} // namespace vor38::detail
