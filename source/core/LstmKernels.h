#pragma once

#include "core/LstmWeights.h"

#include <optional>
#include <string_view>

namespace vor38
{

enum class SimdPath
{
    baseline, // x86-64 baseline: SSE2, no FMA; on other CPUs, portable vector code
    avx2      // AVX2 + FMA3
};

// Conditioning input of a block: sample k (from 0) uses start + (k + 1) * step.
struct ConditioningRamp
{
    float start = 0.0f;
    float step = 0.0f;
};

// Block kernels of the LSTM-40 + dense network. Each replaces every sample x of the block with
// y + x (skip connection) and advances the recurrent state. The stereo kernels run one network
// on two states, sharing every weight load between the channels.
struct LstmKernels
{
    SimdPath path;
    void (*mono1)(const LstmWeights<1>&, LstmState&, float* io, int numSamples);
    void (*stereo1)(const LstmWeights<1>&, LstmState& left, LstmState& right, float* ioLeft, float* ioRight,
                    int numSamples);
    void (*mono2)(const LstmWeights<2>&, LstmState&, float* io, int numSamples, ConditioningRamp);
    void (*stereo2)(const LstmWeights<2>&, LstmState& left, LstmState& right, float* ioLeft, float* ioRight,
                    int numSamples, ConditioningRamp);
};

bool cpuHasAvx2Fma() noexcept;

// The path used when nothing else is asked for: AVX2 + FMA when the CPU has it, unless the
// environment variable VOR38_SIMD is "baseline".
SimdPath defaultSimdPath() noexcept;

// Kernels of the given path; falls back to the baseline when the CPU lacks AVX2 + FMA.
const LstmKernels& lstmKernels(SimdPath path) noexcept;

const char* simdPathName(SimdPath path) noexcept;

// "baseline" or "avx2"; "auto" gives defaultSimdPath(). Anything else: no value.
std::optional<SimdPath> parseSimdPath(std::string_view name) noexcept;

} // namespace vor38
