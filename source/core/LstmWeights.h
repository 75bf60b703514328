#pragma once

#include <cstddef>
#include <cstdint>

namespace vor38
{

inline constexpr int lstmUnits = 40;
inline constexpr int lstmGates = 4 * lstmUnits;

// One LSTM layer of 40 units followed by a dense 40 -> 1 layer, in the layout the inference kernels
// read. Gate rows keep PyTorch's order (input, forget, cell, output; 40 each). Every pre-activation
// is stored pre-scaled so that all 160 gates share one activation, s(a) = 1 / (1 + 2^a):
//   sigmoid(z) = s(-log2(e) z),  tanh(z) = 2 sigmoid(2z) - 1 = 2 s(-2 log2(e) z) - 1.
// Scaling the weights once at load time removes the per-sample multiply and the tanh/sigmoid split.
template <int NumInputs> struct LstmWeights
{
    static_assert(NumInputs >= 1 && NumInputs <= 3);

    alignas(64) float input[static_cast<std::size_t>(NumInputs)][lstmGates];
    alignas(64) float bias[lstmGates];
    alignas(64) float recurrent[lstmUnits][lstmGates]; // recurrent[j]: the 160 weights of h[j]
    alignas(64) float dense[lstmUnits];
    float denseBias;
};

// Recurrent state of one network instance: hidden state h and cell state c. Without padding: the
// drive engine compares two states byte for byte, and a member-wise copy leaves padding as it was.
struct LstmState
{
    alignas(64) float h[lstmUnits];
    float c[lstmUnits]; // 32-byte aligned
};
static_assert(sizeof(LstmState) == 2 * lstmUnits * sizeof(float));

inline constexpr double log2e = 1.4426950408889634074;

// Factor applied to the pre-activation of the gate row `row` (0..159).
constexpr double gatePreScale(int row) noexcept
{
    const bool cellCandidate = row >= 2 * lstmUnits && row < 3 * lstmUnits;
    return cellCandidate ? -2.0 * log2e : -log2e;
}

// Tensors as PyTorch's nn.LSTM / nn.Linear hold them, all row-major.
struct TorchLstmTensors
{
    const float* weightIh;  // [160][numInputs]
    const float* weightHh;  // [160][40]
    const float* biasIh;    // [160]
    const float* biasHh;    // [160]
    const float* linWeight; // [1][40]
    float linBias;
};

// Transposes PyTorch's weights into the kernel layout, sums the two biases and applies the gate
// pre-scaling.
template <int NumInputs> void packTorchLstm(const TorchLstmTensors& t, LstmWeights<NumInputs>& w) noexcept
{
    for (int row = 0; row < lstmGates; ++row)
    {
        const double scale = gatePreScale(row);
        for (int i = 0; i < NumInputs; ++i)
            w.input[i][row] = static_cast<float>(scale * t.weightIh[row * NumInputs + i]);
        for (int j = 0; j < lstmUnits; ++j)
            w.recurrent[j][row] = static_cast<float>(scale * t.weightHh[row * lstmUnits + j]);
        const float summedBias = t.biasIh[row] + t.biasHh[row];
        w.bias[row] = static_cast<float>(scale * summedBias);
    }
    for (int j = 0; j < lstmUnits; ++j)
        w.dense[j] = t.linWeight[j];
    w.denseBias = t.linBias;
}

// FNV-1a hash of the weights: two instances with equal fingerprints hold the same network and can
// be run together by the stereo kernels. Only the members are hashed: the padding bytes after the
// dense bias are left as they are by member-wise copies, and differ between equal networks.
template <int NumInputs> std::uint64_t fingerprint(const LstmWeights<NumInputs>& w) noexcept
{
    std::uint64_t hash = 14695981039346656037ull;
    const auto add = [&hash](const auto& member)
    {
        const auto* bytes = reinterpret_cast<const unsigned char*>(&member);
        for (std::size_t i = 0; i < sizeof(member); ++i)
            hash = (hash ^ bytes[i]) * 1099511628211ull;
    };
    add(w.input);
    add(w.bias);
    add(w.recurrent);
    add(w.dense);
    add(w.denseBias);
    return hash;
}

} // namespace vor38
