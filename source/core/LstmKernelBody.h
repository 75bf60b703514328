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
// (degree-4 without fused multiply-add) polynomial of the fractional part. Activated gates go
// through a small array to the state update, unless one pass covers them all (16 lanes and 32
// registers): then they stay in registers.
//
// The policy's operations and their order are the same for one channel and for two, so the mono and
// stereo kernels of a policy give the same results bit for bit.

#include "core/LstmKernels.h"

#include <utility>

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

// 2^f for |f| <= 1/2.
template <class S> inline typename S::V exp2Polynomial(typename S::V f) noexcept
{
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
    return p;
}

// 2^a for a <= exponentBound: exponent from the rounded integer part, polynomial for the rest.
template <class S> inline typename S::V exp2Bounded(typename S::V a) noexcept
{
    if constexpr (S::scalesByFloatExponent)
    {
        // Rounding, fraction and scaling by instructions that keep to the float range themselves
        // (AVX-512: VRNDSCALE, VREDUCE, VSCALEF): 2^-inf is 0, so only the upper bound needs a clamp,
        // which also turns a NaN into the bound.
        a = S::min(a, S::set1(exponentBound));
        return S::scaleByPowerOf2(exp2Polynomial<S>(S::fractionToNearest(a)), S::roundToNearest(a));
    }
    else
    {
        a = S::max(S::min(a, S::set1(exponentBound)), S::set1(-exponentBound));
        const auto n = S::roundToInt(a);
        return S::addToExponent(exp2Polynomial<S>(S::sub(a, S::toFloat(n))), n);
    }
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

// Bit L set when lane L of the gate vector starting at `row` is a cell-candidate (tanh) gate.
template <int W> constexpr unsigned cellCandidateLanes(int row) noexcept
{
    unsigned lanes = 0;
    for (int lane = 0; lane < W; ++lane)
        if (row + lane >= 2 * lstmUnits && row + lane < 3 * lstmUnits)
            lanes |= 1u << lane;
    return lanes;
}

// The activation of the gate vector starting at `row`. When the vector width does not divide the 40
// rows of a gate, one vector holds the last cell-candidate rows and the first output-gate rows: its
// numerator is 1 - 2^a in the tanh lanes and 1 in the others.
template <class S> inline typename S::V gateActivation(typename S::V a, int row) noexcept
{
    const unsigned tanhLanes = cellCandidateLanes<S::width>(row);
    if constexpr (lstmUnits % S::width == 0)
        return tanhLanes != 0 ? tanhGate<S>(a) : sigmoidGate<S>(a);
    else
    {
        constexpr unsigned allLanes = (1u << S::width) - 1;
        if (tanhLanes == 0)
            return sigmoidGate<S>(a);
        if (tanhLanes == allLanes)
            return tanhGate<S>(a);
        const auto one = S::set1(1.0f);
        const auto e = exp2Bounded<S>(a);
        return S::div(S::subInLanes(tanhLanes, one, e), S::add(one, e));
    }
}

// Adds column j0 + Lane of the recurrent weights, times h[j0 + Lane], to the pass's accumulators.
// h[j0 + Lane] is whatever the policy's broadcastLane gives: a vector with it in every lane, or a
// handle its multiply-adds multiply by one lane of. Policies whose multiply-adds take a memory
// operand get the column's address (S::vectorsPerLoad == 1); the others load S::vectorsPerLoad
// vectors of the column at a time, walking down the column, and multiply-add from registers.
template <class S, int NumCh, int In, int Begin, int Count, int Lane>
inline void columnUpdate(const LstmWeights<In>& w, LstmState* const* st, int j0,
                         typename S::V (&acc)[NumCh][Count]) noexcept
{
    constexpr int W = S::width;
    decltype(S::template broadcastLane<Lane>(nullptr)) hb[NumCh];
#pragma GCC unroll 2
    for (int ch = 0; ch < NumCh; ++ch)
        hb[ch] = S::template broadcastLane<Lane>(&st[ch]->h[j0]);
    if constexpr (S::vectorsPerLoad == 1)
    {
#pragma GCC unroll 20
        for (int q = 0; q < Count; ++q)
        {
            const float* column = &w.recurrent[j0 + Lane][(Begin + q) * W];
#pragma GCC unroll 2
            for (int ch = 0; ch < NumCh; ++ch)
                acc[ch][q] = S::mulAddColumn(hb[ch], column, acc[ch][q]);
        }
    }
    else
    {
        constexpr int perLoad = S::vectorsPerLoad;
        static_assert(Count % perLoad == 0, "a pass covers whole loads");
        const float* next = &w.recurrent[j0 + Lane][Begin * W];
#pragma GCC unroll 20
        for (int q = 0; q < Count; q += perLoad)
        {
            typename S::V column[perLoad];
            S::loadVectorsAndAdvance(next, column);
#pragma GCC unroll 4
            for (int k = 0; k < perLoad; ++k)
#pragma GCC unroll 2
                for (int ch = 0; ch < NumCh; ++ch)
                    acc[ch][q + k] = S::mulAddLoaded(hb[ch], column[k], acc[ch][q + k]);
        }
    }
}

// Pre-activations of the gate vectors [Begin, Begin + Count) of every channel: bias, input weights
// times inputs, then the recurrent weights column by column.
template <class S, int NumCh, int In, int Begin, int Count>
inline void preActivations(const LstmWeights<In>& w, LstmState* const* st, const float (&in)[NumCh][In],
                           typename S::V (&acc)[NumCh][Count]) noexcept
{
    constexpr int W = S::width;

#pragma GCC unroll 20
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
}

// Activates the gate vectors [Begin, Begin + Count) in place.
template <class S, int NumCh, int Begin, int Count>
inline void activate(typename S::V (&acc)[NumCh][Count]) noexcept
{
#pragma GCC unroll 20
    for (int q = 0; q < Count; ++q)
    {
#pragma GCC unroll 2
        for (int ch = 0; ch < NumCh; ++ch)
            acc[ch][q] = gateActivation<S>(acc[ch][q], (Begin + q) * S::width);
    }
}

// One pass: gate vectors [Begin, Begin + Count) of every channel, activated and stored.
template <class S, int NumCh, int In, int Begin, int Count>
inline void gatePass(const LstmWeights<In>& w, LstmState* const* st, const float (&in)[NumCh][In],
                     float (&gates)[NumCh][lstmGates]) noexcept
{
    typename S::V acc[NumCh][Count];
    preActivations<S, NumCh, In, Begin, Count>(w, st, in, acc);
    activate<S, NumCh, Begin, Count>(acc);

#pragma GCC unroll 20
    for (int q = 0; q < Count; ++q)
    {
#pragma GCC unroll 2
        for (int ch = 0; ch < NumCh; ++ch)
            S::store(&gates[ch][(Begin + q) * S::width], acc[ch][q]);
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

// N floats from p: a whole vector, or, for the last units when the width does not divide the 40
// units, the first N lanes, the others zero, touching nothing past p + N.
template <class S, int N> inline typename S::V loadUnits(const float* p) noexcept
{
    if constexpr (N == S::width)
        return S::load(p);
    else
        return S::template loadFirst<N>(p);
}

template <class S, int N> inline void storeUnits(float* p, typename S::V v) noexcept
{
    if constexpr (N == S::width)
        S::store(p, v);
    else
        S::template storeFirst<N>(p, v);
}

// Cell and hidden state of the units [u, u + N) from their activated gates i, f, g and o, and their
// share of the dense output added to `out`. With N below the vector width the lanes from N on are
// neither read nor written; their gates are finite (activations lie in [-1, 1]) and their dense
// weights zero, so they add nothing.
template <class S, int N, int In>
inline typename S::V updateUnits(const LstmWeights<In>& w, LstmState& st, int u, typename S::V i,
                                 typename S::V f, typename S::V g, typename S::V o,
                                 typename S::V out) noexcept
{
    const auto cellScale = S::set1(static_cast<float>(-2.0 * vor38::log2e));
    const auto c = S::mulAdd(f, loadUnits<S, N>(&st.c[u]), S::mul(i, g));
    storeUnits<S, N>(&st.c[u], c);
    const auto tanhC = tanhGate<S>(S::mul(c, cellScale));
    const auto h = S::mul(o, tanhC);
    storeUnits<S, N>(&st.h[u], h);
    return S::mulAdd(h, loadUnits<S, N>(&w.dense[u]), out);
}

// Cell and hidden state update from the activated gates, then the dense output.
template <class S, int NumCh, int In>
inline void updateState(const LstmWeights<In>& w, LstmState* const* st,
                        const float (&gates)[NumCh][lstmGates], float (&y)[NumCh]) noexcept
{
    constexpr int W = S::width;
    static_assert(lstmUnits % W == 0, "gates read from memory in whole vectors");

#pragma GCC unroll 2
    for (int ch = 0; ch < NumCh; ++ch)
    {
        auto out = S::set1(0.0f);
#pragma GCC unroll 10
        for (int u = 0; u < lstmUnits; u += W)
        {
            const float* gate = gates[ch];
            out =
                updateUnits<S, W>(w, *st[ch], u, S::load(&gate[u]), S::load(&gate[lstmUnits + u]),
                                  S::load(&gate[2 * lstmUnits + u]), S::load(&gate[3 * lstmUnits + u]), out);
        }
        y[ch] = S::sum(out) + w.denseBias;
    }
}

// Gate `Gate` (0 input, 1 forget, 2 cell candidate, 3 output) of the units [U, U + W), from a
// channel's activated gate vectors held in registers. When the width does not divide the 40 rows of
// a gate, these rows start inside one vector and end in the next; for the last units there may be no
// next vector, and the lanes past the last unit hold other gates' values.
template <class S, int Gate, int U>
inline typename S::V unitGate(const typename S::V (&act)[lstmGates / S::width]) noexcept
{
    constexpr int numVectors = lstmGates / S::width;
    constexpr int row = Gate * lstmUnits + U;
    constexpr int q = row / S::width;
    constexpr int offset = row % S::width;
    if constexpr (offset == 0)
        return act[q];
    else
        return S::template alignLanes<offset>(act[q], act[q + 1 < numVectors ? q + 1 : q]);
}

// The same update when one pass holds every gate vector of every channel in registers: the gates
// never go through memory, where a vector that straddles two stored vectors could not be forwarded
// from the stores.
template <class S, int NumCh, int In>
inline void updateStateFromRegisters(const LstmWeights<In>& w, LstmState* const* st,
                                     const typename S::V (&act)[NumCh][lstmGates / S::width],
                                     float (&y)[NumCh]) noexcept
{
    constexpr int W = S::width;
    constexpr int numUnitVectors = (lstmUnits + W - 1) / W;

#pragma GCC unroll 2
    for (int ch = 0; ch < NumCh; ++ch)
    {
        auto out = S::set1(0.0f);
        [&]<int... B>(std::integer_sequence<int, B...>)
        {
            ((out = updateUnits<S, (lstmUnits - B * W < W ? lstmUnits - B * W : W)>(
                  w, *st[ch], B * W, unitGate<S, 0, B * W>(act[ch]), unitGate<S, 1, B * W>(act[ch]),
                  unitGate<S, 2, B * W>(act[ch]), unitGate<S, 3, B * W>(act[ch]), out)),
             ...);
        }
        (std::make_integer_sequence<int, numUnitVectors>{});
        y[ch] = S::sum(out) + w.denseBias;
    }
}

template <class S, int NumCh, int In>
inline void runBlock(const LstmWeights<In>& w, LstmState* const* st, float* const* io, int numSamples,
                     ConditioningRamp ramp) noexcept
{
    constexpr int numVectors = lstmGates / S::width;
    constexpr int passSize = NumCh == 1 ? S::monoPassVectors : S::stereoPassVectors;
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

        float y[NumCh];
        if constexpr (passSize >= numVectors)
        {
            typename S::V act[NumCh][numVectors];
            preActivations<S, NumCh, In, 0, numVectors>(w, st, in, act);
            // Activated here rather than through activate(), which clang would not inline for
            // stereo, passing the 20 vectors through memory.
#pragma GCC unroll 20
            for (int q = 0; q < numVectors; ++q)
#pragma GCC unroll 2
                for (int ch = 0; ch < NumCh; ++ch)
                    act[ch][q] = gateActivation<S>(act[ch][q], q * S::width);
            updateStateFromRegisters<S, NumCh, In>(w, st, act, y);
        }
        else
        {
            alignas(64) float gates[NumCh][lstmGates];
            gatePasses<S, NumCh, In>(w, st, in, gates);
            updateState<S, NumCh, In>(w, st, gates, y);
        }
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
