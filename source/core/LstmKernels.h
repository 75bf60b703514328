#pragma once

#include "core/LstmWeights.h"

#include <optional>
#include <span>
#include <string_view>

namespace vor38
{

// The kernel sets. A build holds the ones of its target: baseline, AVX2, AVX-512 and plain on
// x86-64, NEON and plain on arm64, plain alone elsewhere.
enum class SimdPath
{
    baseline, // x86-64 baseline: SSE2, no FMA
    avx2,     // AVX2 + FMA3
    avx512,   // AVX-512F and DQ
    neon,     // arm64: NEON with FMA
    plain     // portable C++, no intrinsics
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

// simdPathAvailable(SimdPath::avx2).
bool cpuHasAvx2Fma() noexcept;

// True when this build holds the path's kernels and this CPU (and its operating system) runs them.
bool simdPathAvailable(SimdPath path) noexcept;

// The paths simdPathAvailable() accepts, fastest last.
std::span<const SimdPath> availableSimdPaths() noexcept;

// The fastest available path.
SimdPath fastestSimdPath() noexcept;

// The path used when nothing else is asked for: the one the environment variable VOR38_SIMD names
// (avx512, avx2, baseline, neon, plain), else the fastest. A named path this CPU lacks, or an unknown
// name, gives the fastest, with one line on stderr the first time.
SimdPath defaultSimdPath() noexcept;

// Kernels of the given path; the fastest available path's when this CPU lacks it.
const LstmKernels& lstmKernels(SimdPath path) noexcept;

const char* simdPathName(SimdPath path) noexcept;

// A path's name as simdPathName() gives it; "auto" gives defaultSimdPath(). Anything else: no value.
std::optional<SimdPath> parseSimdPath(std::string_view name) noexcept;

} // namespace vor38
