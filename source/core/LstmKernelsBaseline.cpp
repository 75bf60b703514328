// Kernels for the x86-64 baseline (SSE2, no FMA): compiled without extra instruction-set flags.
#include "core/LstmKernelTables.h"

#include <emmintrin.h>

namespace
{

struct Sse2
{
    using V = __m128;
    using I = __m128i;
    static constexpr int vectorsPerLoad = 1;
    static constexpr bool broadcastsFromLanes = true;
    static constexpr bool scalesByFloatExponent = false;
    static constexpr int exp2Degree = 4;
    static constexpr int width = 4;
    // Accumulators per pass: 16 registers, minus the broadcast h[j] and a product temporary.
    static constexpr int monoPassVectors = 10;
    static constexpr int stereoPassVectors = 4;

    static V load(const float* p) noexcept { return _mm_load_ps(p); }
    static void store(float* p, V v) noexcept { _mm_store_ps(p, v); }
    static V broadcast(const float* p) noexcept { return _mm_load1_ps(p); }
    // Lane L of the four floats at p (16-byte aligned), in every lane: one shuffle per column, the
    // load is shared by four columns.
    template <int Lane> static V broadcastLane(const float* p) noexcept
    {
        return _mm_castsi128_ps(
            _mm_shuffle_epi32(_mm_load_si128(reinterpret_cast<const __m128i*>(p)), Lane * 0x55));
    }
    static V set1(float x) noexcept { return _mm_set1_ps(x); }
    static V add(V a, V b) noexcept { return _mm_add_ps(a, b); }
    static V sub(V a, V b) noexcept { return _mm_sub_ps(a, b); }
    static V mul(V a, V b) noexcept { return _mm_mul_ps(a, b); }
    static V div(V a, V b) noexcept { return _mm_div_ps(a, b); }
    static V min(V a, V b) noexcept { return _mm_min_ps(a, b); }
    static V max(V a, V b) noexcept { return _mm_max_ps(a, b); }
    static V mulAdd(V a, V b, V c) noexcept { return _mm_add_ps(_mm_mul_ps(a, b), c); }
    static V mulAddColumn(V h, const float* column, V acc) noexcept { return mulAdd(h, load(column), acc); }
    static I roundToInt(V a) noexcept { return _mm_cvtps_epi32(a); }
    static V toFloat(I n) noexcept { return _mm_cvtepi32_ps(n); }
    // p * 2^n for normal p and results: n added to the exponent field.
    static V addToExponent(V p, I n) noexcept
    {
        return _mm_castsi128_ps(_mm_add_epi32(_mm_castps_si128(p), _mm_slli_epi32(n, 23)));
    }
    static float sum(V v) noexcept
    {
        const V pairs = _mm_add_ps(v, _mm_movehl_ps(v, v));
        return _mm_cvtss_f32(_mm_add_ss(pairs, _mm_shuffle_ps(pairs, pairs, 1)));
    }
};

} // namespace

#include "core/LstmKernelBody.h"

namespace vor38::detail
{

const LstmKernels& baselineLstmKernels() noexcept
{
    static constexpr LstmKernels table = makeKernelTable<Sse2>(SimdPath::baseline);
    return table;
}

} // namespace vor38::detail
