#pragma once

// Body of the LSTM-40 + dense block kernels, written once against a small SIMD policy `S`
// (vector type, width, loads, arithmetic). Included only by the per-instruction-set translation
// units, each of which defines its policy first; everything here has internal linkage so that no
// code compiled for one instruction set can be picked by the linker for another.
//
// Per sample: 160 gate pre-activations = bias + input weights x inputs + recurrent weights x h,
// computed as column updates (each h[j] broadcast, multiplied with the 160-weight column j);
// the accumulators of a pass stay in registers and a pass covers as many gate vectors as the
// register file allows. The gates then go through 1 / (1 + 2^a) (sigmoid) or (1 - 2^a) / (1 + 2^a)
// (tanh) with the pre-scaled a of LstmWeights.h; 2^a comes from the exponent bits and a degree-5
// polynomial of the fractional part.

#include "core/LstmKernels.h"

namespace
{

using vor38::ConditioningRamp;
using vor38::lstmGates;
using vor38::LstmState;
using vor38::lstmUnits;
using vor38::LstmWeights;

// 2^f on [-0.5, 0.5] as 1 + f q(f), q interpolating (2^f - 1) / f at the Chebyshev nodes: relative
// error 2.0e-7, and exactly 1 at f = 0, so a zero pre-activation gives exactly 1/2 (tanh exactly 0).
constexpr float exp2C0 = 1.0f;
constexpr float exp2C1 = 0.693147182f;
constexpr float exp2C2 = 0.240223497f;
constexpr float exp2C3 = 0.0555038117f;
constexpr float exp2C4 = 0.00966636837f;
constexpr float exp2C5 = 0.00133813021f;

// Degree 4, interpolant at the Chebyshev nodes (constant term 1): relative error 3.5e-6. For
// instruction sets without fused multiply-add, where each degree costs two instructions.
constexpr float exp2D4C1 = 0.693121016f;
constexpr float exp2D4C2 = 0.240223497f;
constexpr float exp2D4C3 = 0.0559219755f;
constexpr float exp2D4C4 = 0.00966636837f;

// Bound on |a|: keeps 2^a far from overflow and its reciprocal far from denormals. A NaN becomes
// +bound (the min/max instructions return their second operand then), i.e. a closed gate.
constexpr float exponentBound = 60.0f;

// 2^a for |a| <= exponentBound: exponent from the rounded integer part, polynomial for the rest.
template <class S> inline typename S::V exp2Bounded(typename S::V a) noexcept
{
    a = S::max(S::min(a, S::set1(exponentBound)), S::set1(-exponentBound));
    const auto n = S::roundToInt(a);
    const auto f = S::sub(a, S::toFloat(n));
    typename S::V p;
    if constexpr (S::exp2Degree == 5)
    {
        p = S::mulAdd(S::set1(exp2C5), f, S::set1(exp2C4));
        p = S::mulAdd(p, f, S::set1(exp2C3));
        p = S::mulAdd(p, f, S::set1(exp2C2));
        p = S::mulAdd(p, f, S::set1(exp2C1));
        p = S::mulAdd(p, f, S::set1(exp2C0));
    }
    else
    {
        p = S::mulAdd(S::set1(exp2D4C4), f, S::set1(exp2D4C3));
        p = S::mulAdd(p, f, S::set1(exp2D4C2));
        p = S::mulAdd(p, f, S::set1(exp2D4C1));
        p = S::mulAdd(p, f, S::set1(1.0f));
    }
    return S::addToExponent(p, n);
}

// Logistic gate: 1 / (1 + 2^a) with a = -log2(e) z.
template <class S> inline typename S::V sigmoidGate(typename S::V a) noexcept
{
    const auto one = S::set1(1.0f);
    return S::div(one, S::add(one, exp2Bounded<S>(a)));
}

// tanh(z) = (1 - 2^a) / (1 + 2^a) with a = -2 log2(e) z.
template <class S> inline typename S::V tanhGate(typename S::V a) noexcept
{
    const auto one = S::set1(1.0f);
    const auto e = exp2Bounded<S>(a);
    return S::div(S::sub(one, e), S::add(one, e));
}

// Adds column j0 + Lane of the recurrent weights, times h[j0 + Lane], to the pass's accumulators.
template <class S, int NumCh, int In, int Begin, int Count, int Lane>
inline void columnUpdate(const LstmWeights<In>& w, LstmState* const* st, int j0,
                         typename S::V (&acc)[NumCh][Count]) noexcept
{
    constexpr int W = S::width;
    typename S::V hb[NumCh];
#pragma GCC unroll 2
    for (int ch = 0; ch < NumCh; ++ch)
        hb[ch] = S::template broadcastLane<Lane>(&st[ch]->h[j0]);
#pragma GCC unroll 16
    for (int q = 0; q < Count; ++q)
    {
        const float* column = &w.recurrent[j0 + Lane][(Begin + q) * W];
#pragma GCC unroll 2
        for (int ch = 0; ch < NumCh; ++ch)
            acc[ch][q] = S::mulAddColumn(hb[ch], column, acc[ch][q]);
    }
}

// One pass: gate vectors [Begin, Begin + Count) of every channel, activated and stored.
template <class S, int NumCh, int In, int Begin, int Count>
inline void gatePass(const LstmWeights<In>& w, LstmState* const* st, const float (&in)[NumCh][In],
                     float (&gates)[NumCh][lstmGates]) noexcept
{
    constexpr int W = S::width;
    typename S::V acc[NumCh][Count];

#pragma GCC unroll 16
    for (int q = 0; q < Count; ++q)
    {
        const auto bias = S::load(&w.bias[(Begin + q) * W]);
#pragma GCC unroll 2
        for (int ch = 0; ch < NumCh; ++ch)
        {
            acc[ch][q] = S::mulAdd(S::set1(in[ch][0]), S::load(&w.input[0][(Begin + q) * W]), bias);
#pragma GCC unroll 3
            for (int i = 1; i < In; ++i)
                acc[ch][q] = S::mulAdd(S::set1(in[ch][i]), S::load(&w.input[i][(Begin + q) * W]), acc[ch][q]);
        }
    }

    if constexpr (S::broadcastsFromLanes)
    {
        // Four columns per load of h: each column's h value is shuffled out of one register.
#pragma GCC unroll 2
        for (int j = 0; j < lstmUnits; j += 4)
        {
            columnUpdate<S, NumCh, In, Begin, Count, 0>(w, st, j, acc);
            columnUpdate<S, NumCh, In, Begin, Count, 1>(w, st, j, acc);
            columnUpdate<S, NumCh, In, Begin, Count, 2>(w, st, j, acc);
            columnUpdate<S, NumCh, In, Begin, Count, 3>(w, st, j, acc);
        }
    }
    else
    {
#pragma GCC unroll 8
        for (int j = 0; j < lstmUnits; ++j)
            columnUpdate<S, NumCh, In, Begin, Count, 0>(w, st, j, acc);
    }

#pragma GCC unroll 16
    for (int q = 0; q < Count; ++q)
    {
#pragma GCC unroll 2
        for (int ch = 0; ch < NumCh; ++ch)
        {
            const int row = (Begin + q) * W;
            const bool isCellCandidate = row >= 2 * lstmUnits && row < 3 * lstmUnits;
            S::store(&gates[ch][row], isCellCandidate ? tanhGate<S>(acc[ch][q]) : sigmoidGate<S>(acc[ch][q]));
        }
    }
}

template <class S, int NumCh, int In, int Begin = 0>
inline void gatePasses(const LstmWeights<In>& w, LstmState* const* st, const float (&in)[NumCh][In],
                       float (&gates)[NumCh][lstmGates]) noexcept
{
    constexpr int numVectors = lstmGates / S::width;
    if constexpr (Begin < numVectors)
    {
        constexpr int passSize = NumCh == 1 ? S::monoPassVectors : S::stereoPassVectors;
        constexpr int count = passSize < numVectors - Begin ? passSize : numVectors - Begin;
        gatePass<S, NumCh, In, Begin, count>(w, st, in, gates);
        gatePasses<S, NumCh, In, Begin + count>(w, st, in, gates);
    }
}

// Cell and hidden state update from the activated gates, then the dense output.
template <class S, int NumCh, int In>
inline void updateState(const LstmWeights<In>& w, LstmState* const* st,
                        const float (&gates)[NumCh][lstmGates], float (&y)[NumCh]) noexcept
{
    constexpr int W = S::width;
    const auto cellScale = S::set1(static_cast<float>(-2.0 * vor38::log2e));

#pragma GCC unroll 2
    for (int ch = 0; ch < NumCh; ++ch)
    {
        auto out = S::set1(0.0f);
#pragma GCC unroll 10
        for (int u = 0; u < lstmUnits; u += W)
        {
            const auto i = S::load(&gates[ch][u]);
            const auto f = S::load(&gates[ch][lstmUnits + u]);
            const auto g = S::load(&gates[ch][2 * lstmUnits + u]);
            const auto o = S::load(&gates[ch][3 * lstmUnits + u]);
            const auto c = S::mulAdd(f, S::load(&st[ch]->c[u]), S::mul(i, g));
            S::store(&st[ch]->c[u], c);
            const auto tanhC = tanhGate<S>(S::mul(c, cellScale));
            const auto h = S::mul(o, tanhC);
            S::store(&st[ch]->h[u], h);
            out = S::mulAdd(h, S::load(&w.dense[u]), out);
        }
        y[ch] = S::sum(out) + w.denseBias;
    }
}

template <class S, int NumCh, int In>
inline void runBlock(const LstmWeights<In>& w, LstmState* const* st, float* const* io, int numSamples,
                     ConditioningRamp ramp) noexcept
{
    for (int k = 0; k < numSamples; ++k)
    {
        float in[NumCh][In];
        for (int ch = 0; ch < NumCh; ++ch)
        {
            in[ch][0] = io[ch][k];
            if constexpr (In >= 2)
                in[ch][1] = ramp.start + static_cast<float>(k + 1) * ramp.step;
            for (int i = 2; i < In; ++i)
                in[ch][i] = 0.0f;
        }

        alignas(64) float gates[NumCh][lstmGates];
        gatePasses<S, NumCh, In>(w, st, in, gates);

        float y[NumCh];
        updateState<S, NumCh, In>(w, st, gates, y);
        for (int ch = 0; ch < NumCh; ++ch)
            io[ch][k] = y[ch] + in[ch][0];
    }
}

template <class S> void mono1(const LstmWeights<1>& w, LstmState& s, float* io, int n)
{
    LstmState* st[1] = {&s};
    float* ios[1] = {io};
    runBlock<S, 1, 1>(w, st, ios, n, {});
}

template <class S>
void stereo1(const LstmWeights<1>& w, LstmState& l, LstmState& r, float* ioL, float* ioR, int n)
{
    LstmState* st[2] = {&l, &r};
    float* ios[2] = {ioL, ioR};
    runBlock<S, 2, 1>(w, st, ios, n, {});
}

template <class S> void mono2(const LstmWeights<2>& w, LstmState& s, float* io, int n, ConditioningRamp ramp)
{
    LstmState* st[1] = {&s};
    float* ios[1] = {io};
    runBlock<S, 1, 2>(w, st, ios, n, ramp);
}

template <class S>
void stereo2(const LstmWeights<2>& w, LstmState& l, LstmState& r, float* ioL, float* ioR, int n,
             ConditioningRamp ramp)
{
    LstmState* st[2] = {&l, &r};
    float* ios[2] = {ioL, ioR};
    runBlock<S, 2, 2>(w, st, ios, n, ramp);
}

template <class S> constexpr vor38::LstmKernels makeKernelTable(vor38::SimdPath path) noexcept
{
    return {path, &mono1<S>, &stereo1<S>, &mono2<S>, &stereo2<S>};
}

} // namespace
