// Kernels for CPUs with AVX2 and FMA3: this file alone is compiled with -mavx2 -mfma, and its
// functions are reached only through the table after a run-time CPU check.
#include "core/LstmKernelTables.h"

#include <immintrin.h>

namespace
{

struct Avx2
{
    using V = __m256;
    using I = __m256i;
    static constexpr int vectorsPerLoad = 1;
    static constexpr bool broadcastsFromLanes = false;
    static constexpr bool scalesByFloatExponent = false;
    static constexpr int exp2Degree = 5;
    static constexpr int width = 8;
    // Accumulators per pass: 16 registers, minus one broadcast h[j] per channel (products are
    // fused into the accumulators, weights come straight from memory).
    static constexpr int monoPassVectors = 10;
    static constexpr int stereoPassVectors = 6;

    static V load(const float* p) noexcept { return _mm256_load_ps(p); }
    static void store(float* p, V v) noexcept { _mm256_store_ps(p, v); }
    static V broadcast(const float* p) noexcept { return _mm256_broadcast_ss(p); }
    template <int Lane> static V broadcastLane(const float* p) noexcept
    {
        return _mm256_broadcast_ss(p + Lane);
    }
    static V set1(float x) noexcept { return _mm256_set1_ps(x); }
    static V add(V a, V b) noexcept { return _mm256_add_ps(a, b); }
    static V sub(V a, V b) noexcept { return _mm256_sub_ps(a, b); }
    static V mul(V a, V b) noexcept { return _mm256_mul_ps(a, b); }
    static V div(V a, V b) noexcept { return _mm256_div_ps(a, b); }
    static V min(V a, V b) noexcept { return _mm256_min_ps(a, b); }
    static V max(V a, V b) noexcept { return _mm256_max_ps(a, b); }
    static V mulAdd(V a, V b, V c) noexcept { return _mm256_fmadd_ps(a, b, c); }
    // acc + h * (8 floats at column), always as one FMA with a memory operand: the compiler would
    // otherwise load a column shared by two channels into a register first, one more instruction
    // per 8 multiply-adds.
    static V mulAddColumn(V h, const float* column, V acc) noexcept
    {
        asm("vfmadd231ps %[w], %[h], %[acc]"
            : [acc] "+x"(acc)
            : [h] "x"(h), [w] "m"(*reinterpret_cast<const V*>(column)));
        return acc;
    }
    static I roundToInt(V a) noexcept { return _mm256_cvtps_epi32(a); }
    static V toFloat(I n) noexcept { return _mm256_cvtepi32_ps(n); }
    static V addToExponent(V p, I n) noexcept
    {
        return _mm256_castsi256_ps(_mm256_add_epi32(_mm256_castps_si256(p), _mm256_slli_epi32(n, 23)));
    }
    static float sum(V v) noexcept
    {
        __m128 s = _mm_add_ps(_mm256_castps256_ps128(v), _mm256_extractf128_ps(v, 1));
        s = _mm_add_ps(s, _mm_movehl_ps(s, s));
        return _mm_cvtss_f32(_mm_add_ss(s, _mm_shuffle_ps(s, s, 1)));
    }
};

} // namespace

#include "core/LstmKernelBody.h"

namespace vor38::detail
{

const LstmKernels& avx2LstmKernels() noexcept
{
    static constexpr LstmKernels table = makeKernelTable<Avx2>(SimdPath::avx2);
    return table;
}

} // namespace vor38::detail
