// Kernels for arm64: NEON (Advanced SIMD) with fused multiply-add, which every AArch64 CPU has. Built
// only for arm64 targets.
//
// The recurrent update multiplies a weight column by one lane of the h vector (FMLA by element), so
// h[j] is never broadcast: four columns share one load of h, and each column costs its weight loads
// (four vectors per LD1) and multiply-adds alone. A pass holds 16 accumulators (8 per channel in
// stereo), which leaves registers for the activation's constants: larger passes have the compiler
// reload them from memory for every gate vector.
#include "core/LstmKernelTables.h"

#include <arm_neon.h>

namespace
{

// The 16 floats at p, with p moved past them. GCC computes the address of every vld1q_f32_x4 with
// an instruction of its own; LD1 with post-increment needs none.
inline float32x4x4_t loadFourAndAdvance(const float*& p) noexcept
{
#if defined(__GNUC__) && !defined(__clang__)
    float32x4x4_t loaded;
    asm("ld1 {%S0.4s - %V0.4s}, [%1], #64"
        : "=w"(loaded), "+r"(p)
        : "m"(*reinterpret_cast<const float(*)[16]>(p)));
    return loaded;
#else
    const float32x4x4_t loaded = vld1q_f32_x4(p);
    p += 16;
    return loaded;
#endif
}

struct Neon
{
    using V = float32x4_t;
    using I = int32x4_t;
    // h[j0 + Lane] as lane `Lane` of the four h values at j0.
    template <int Lane> struct LaneOf
    {
        float32x4_t h;
    };
    static constexpr bool broadcastsFromLanes = true;
    static constexpr int vectorsPerLoad = 4;
    static constexpr bool scalesByFloatExponent = false;
    static constexpr int exp2Degree = 5;
    static constexpr int width = 4;
    static constexpr int monoPassVectors = 16;
    static constexpr int stereoPassVectors = 8;

    static V load(const float* p) noexcept { return vld1q_f32(p); }
    static void store(float* p, V v) noexcept { vst1q_f32(p, v); }
    static V broadcast(const float* p) noexcept { return vld1q_dup_f32(p); }
    template <int Lane> static LaneOf<Lane> broadcastLane(const float* p) noexcept { return {vld1q_f32(p)}; }
    static V set1(float x) noexcept { return vdupq_n_f32(x); }
    static V add(V a, V b) noexcept { return vaddq_f32(a, b); }
    static V sub(V a, V b) noexcept { return vsubq_f32(a, b); }
    static V mul(V a, V b) noexcept { return vmulq_f32(a, b); }
    static V div(V a, V b) noexcept { return vdivq_f32(a, b); }
    // FMINNM/FMAXNM return the number when one operand is NaN: a NaN pre-activation is clamped to
    // the bound, as on x86 (FMIN/FMAX would pass the NaN on).
    static V min(V a, V b) noexcept { return vminnmq_f32(a, b); }
    static V max(V a, V b) noexcept { return vmaxnmq_f32(a, b); }
    static V mulAdd(V a, V b, V c) noexcept { return vfmaq_f32(c, a, b); }
    static void loadVectorsAndAdvance(const float*& p, V (&v)[vectorsPerLoad]) noexcept
    {
        const float32x4x4_t loaded = loadFourAndAdvance(p);
        for (int k = 0; k < vectorsPerLoad; ++k)
            v[k] = loaded.val[k];
    }
    template <int Lane> static V mulAddLoaded(LaneOf<Lane> h, V column, V acc) noexcept
    {
        return vfmaq_laneq_f32(acc, column, h.h, Lane);
    }
    static I roundToInt(V a) noexcept { return vcvtnq_s32_f32(a); }
    static V toFloat(I n) noexcept { return vcvtq_f32_s32(n); }
    static V addToExponent(V p, I n) noexcept
    {
        return vreinterpretq_f32_s32(vaddq_s32(vreinterpretq_s32_f32(p), vshlq_n_s32(n, 23)));
    }
    static float sum(V v) noexcept { return vaddvq_f32(v); }
};

} // namespace

#include "core/LstmKernelBody.h"

namespace vor38::detail
{

const LstmKernels& neonLstmKernels() noexcept
{
    static constexpr LstmKernels table = makeKernelTable<Neon>(SimdPath::neon);
    return table;
}

} // namespace vor38::detail
