// Kernels for CPUs with AVX-512F and AVX-512DQ: this file alone is compiled for them, and its
// functions are reached only through the table after a run-time check of the CPU and of the operating
// system's support for the 512-bit register state.
//
// With 16 lanes the 160 gate rows of a channel are 10 vectors, and the 32 vector registers hold the
// accumulators of both stereo channels at once (20), with a broadcast h[j] per channel: every sample
// is one pass over the recurrent weights, mono or stereo, and the activated gates stay in registers.
#include "core/LstmKernelTables.h"

// GCC 12's AVX-512 intrinsics pass _mm512_undefined_*() as the source of unused lanes, which
// -Wuninitialized and -Wmaybe-uninitialized report at every use (GCC bug 105593, fixed in 12.3 and
// 13).
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ < 13
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include <immintrin.h>

namespace
{

struct Avx512
{
    using V = __m512;
    static constexpr int vectorsPerLoad = 1;
    static constexpr bool broadcastsFromLanes = false;
    static constexpr bool scalesByFloatExponent = true;
    static constexpr int exp2Degree = 5;
    static constexpr int width = 16;
    static constexpr int monoPassVectors = 10;
    static constexpr int stereoPassVectors = 10;

    // Unaligned: the cell state is only 32-byte aligned. On aligned data these cost what aligned
    // loads and stores cost.
    static V load(const float* p) noexcept { return _mm512_loadu_ps(p); }
    static void store(float* p, V v) noexcept { _mm512_storeu_ps(p, v); }
    // The first N lanes from p, zero in the others; nothing past p + N is touched.
    template <int N> static V loadFirst(const float* p) noexcept
    {
        return _mm512_maskz_loadu_ps(static_cast<__mmask16>((1u << N) - 1), p);
    }
    template <int N> static void storeFirst(float* p, V v) noexcept
    {
        _mm512_mask_storeu_ps(p, static_cast<__mmask16>((1u << N) - 1), v);
    }
    // Lanes [Offset, Offset + 16) of the 32 lanes of lo followed by hi (VALIGND).
    template <int Offset> static V alignLanes(V lo, V hi) noexcept
    {
        return _mm512_castsi512_ps(
            _mm512_alignr_epi32(_mm512_castps_si512(hi), _mm512_castps_si512(lo), Offset));
    }
    static V broadcast(const float* p) noexcept { return _mm512_set1_ps(*p); }
    template <int Lane> static V broadcastLane(const float* p) noexcept { return broadcast(p + Lane); }
    static V set1(float x) noexcept { return _mm512_set1_ps(x); }
    static V add(V a, V b) noexcept { return _mm512_add_ps(a, b); }
    static V sub(V a, V b) noexcept { return _mm512_sub_ps(a, b); }
    // a - b in the lanes of `lanes`, a in the others.
    static V subInLanes(unsigned lanes, V a, V b) noexcept
    {
        return _mm512_mask_sub_ps(a, static_cast<__mmask16>(lanes), a, b);
    }
    static V mul(V a, V b) noexcept { return _mm512_mul_ps(a, b); }
    static V div(V a, V b) noexcept { return _mm512_div_ps(a, b); }
    static V min(V a, V b) noexcept { return _mm512_min_ps(a, b); }
    static V max(V a, V b) noexcept { return _mm512_max_ps(a, b); }
    static V mulAdd(V a, V b, V c) noexcept { return _mm512_fmadd_ps(a, b, c); }
    // Left to the compiler, unlike the AVX2 kernels' memory-operand FMA: mono folds the load into the
    // FMA, stereo loads a column vector once for both channels, which halves the loads per column
    // (with 20 FMAs per column the two load ports would otherwise be the bottleneck).
    static V mulAddColumn(V h, const float* column, V acc) noexcept
    {
        return _mm512_fmadd_ps(h, _mm512_loadu_ps(column), acc);
    }
    // a rounded to the nearest integer (ties to even), and a minus that integer (AVX-512DQ): -inf
    // gives -inf and 0.
    static V roundToNearest(V a) noexcept
    {
        return _mm512_roundscale_ps(a, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
    }
    static V fractionToNearest(V a) noexcept
    {
        return _mm512_reduce_ps(a, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
    }
    // p * 2^n for an integral n, 0 for n = -inf.
    static V scaleByPowerOf2(V p, V n) noexcept { return _mm512_scalef_ps(p, n); }
    static float sum(V v) noexcept
    {
        const __m256 halves = _mm256_add_ps(_mm512_castps512_ps256(v),
                                            _mm256_castpd_ps(_mm512_extractf64x4_pd(_mm512_castps_pd(v), 1)));
        __m128 s = _mm_add_ps(_mm256_castps256_ps128(halves), _mm256_extractf128_ps(halves, 1));
        s = _mm_add_ps(s, _mm_movehl_ps(s, s));
        return _mm_cvtss_f32(_mm_add_ss(s, _mm_shuffle_ps(s, s, 1)));
    }
};

} // namespace

#include "core/LstmKernelBody.h"

namespace vor38::detail
{

const LstmKernels& avx512LstmKernels() noexcept
{
    static constexpr LstmKernels table = makeKernelTable<Avx512>(SimdPath::avx512);
    return table;
}

} // namespace vor38::detail
