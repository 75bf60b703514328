#include "processor/HalfBandOversampler.h"
#include "processor/HalfBandDesign.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// Eight outputs summed side by side (two SSE or NEON registers, one AVX register): enough
// independent sums to hide the adder's latency. A vector of the compiler's (GCC and clang), so
// every CPU gets the same arithmetic, lane by lane.
constexpr int lanes = 8;
using Lanes = float __attribute__((vector_size(lanes * sizeof(float))));

Lanes loadLanes(const float* samples) noexcept
{
    Lanes v;
    std::memcpy(&v, samples, sizeof(v));
    return v;
}

// JUCE keeps an N-tap filter's memory in N slots; the newest input goes into slot N - 1 and the
// memory moves by two slots per input, so slot p holds the input (N - 1 - p) / 2 samples old, and a
// slot of the other parity is never written and stays zero (-1 here).
int lagOfSlot(int numTaps, int slot) noexcept
{
    const int distance = numTaps - 1 - slot;
    return distance % 2 == 0 ? distance / 2 : -1;
}
} // namespace

void HalfBandOversampler::History::prepare(int newLength, int maxBlockSize)
{
    length = newLength;
    samples.assign(static_cast<std::size_t>(length + maxBlockSize), 0.0f);
}

void HalfBandOversampler::History::clear() noexcept
{
    std::fill(samples.begin(), samples.end(), 0.0f);
}

void HalfBandOversampler::History::keepNewest(int numSamples) noexcept
{
    std::memmove(samples.data(), samples.data() + numSamples,
                 static_cast<std::size_t>(length) * sizeof(float));
}

void HalfBandOversampler::prepare(int numChannels, int maxBlockSize)
{
    // The convolution reads only lags of valid slots: both filters have an odd number of taps, so
    // every slot the sums touch holds an input (the zero slots matter only to the centre taps).
    const auto makeTaps = [](const std::vector<float>& fir)
    {
        SymmetricTaps filter;
        const int numTaps = static_cast<int>(fir.size());
        for (int k = 0; k < numTaps / 2; k += 2)
        {
            filter.taps.push_back(fir[static_cast<std::size_t>(k)]);
            filter.farLag.push_back(std::max(0, lagOfSlot(numTaps, k)));
            filter.nearLag.push_back(std::max(0, lagOfSlot(numTaps, numTaps - 1 - k)));
        }
        return filter;
    };

    const auto up = halfband::design(halfband::interpolatorTransition, halfband::interpolatorStopbandDb);
    const auto down = halfband::design(halfband::decimatorTransition, halfband::decimatorStopbandDb);
    const int upTapCount = static_cast<int>(up.size());
    const int downTapCount = static_cast<int>(down.size());
    jassert(upTapCount % 2 == 1 && downTapCount % 2 == 1);
    filterOrderSum = upTapCount - 1 + downTapCount - 1;

    upTaps = makeTaps(up);
    upCentreTap = up[static_cast<std::size_t>(upTapCount / 2)];
    upCentreLag = lagOfSlot(upTapCount, upTapCount / 2 + 1);

    downTaps = makeTaps(down);
    downCentreTap = down[static_cast<std::size_t>(downTapCount / 2)];
    // JUCE's odd samples wait in a ring of (taps / 4) + 1 slots: that many output samples.
    downOddLag = downTapCount / 2 / 2 + 1;

    const int upLength = std::max(1, (upTapCount - 1) / 2);
    const int downLength = std::max(1, (downTapCount - 1) / 2);
    for (int c = 0; c < maxChannels; ++c)
    {
        const auto channel = static_cast<std::size_t>(c);
        upInput[channel].prepare(upLength, maxBlockSize);
        downEven[channel].prepare(downLength, maxBlockSize);
        downOdd[channel].prepare(downOddLag, maxBlockSize);
        upBuffers[channel].assign(c < numChannels ? static_cast<std::size_t>(2 * maxBlockSize) : 0u, 0.0f);
    }
}

void HalfBandOversampler::reset() noexcept
{
    for (auto* histories : {&upInput, &downEven, &downOdd})
        for (auto& history : *histories)
            history.clear();
}

float HalfBandOversampler::largestHeld() const noexcept
{
    float largest = 0.0f;
    for (const auto* histories : {&upInput, &downEven, &downOdd})
        for (const auto& history : *histories)
            for (int n = 0; n < history.length && !history.samples.empty(); ++n)
                largest = std::max(largest, std::abs(history.samples[static_cast<std::size_t>(n)]));
    return largest;
}

int HalfBandOversampler::getLatencyInSamples() const noexcept
{
    return static_cast<int>(static_cast<float>(filterOrderSum) * 0.5f / 2.0f);
}

float HalfBandOversampler::convolveOne(const SymmetricTaps& filter, const float* newest) noexcept
{
    float sum = 0.0f;
    for (std::size_t t = 0; t < filter.taps.size(); ++t)
        sum += (newest[-filter.farLag[t]] + newest[-filter.nearLag[t]]) * filter.taps[t];
    return sum;
}

void HalfBandOversampler::convolve(const SymmetricTaps& filter, const float* newestFirst, float* out,
                                   int count, int outputStride) noexcept
{
    int i = 0;
    for (; i + lanes <= count; i += lanes)
    {
        Lanes sum = {};
        const float* newest = newestFirst + i;
        for (std::size_t t = 0; t < filter.taps.size(); ++t)
            sum += (loadLanes(newest - filter.farLag[t]) + loadLanes(newest - filter.nearLag[t])) *
                   filter.taps[t];
        for (int l = 0; l < lanes; ++l)
            out[(i + l) * outputStride] = sum[l];
    }
    for (; i < count; ++i)
        out[i * outputStride] = convolveOne(filter, newestFirst + i);
}

void HalfBandOversampler::processSamplesUp(const float* const* channels, int numChannels,
                                           int numSamples) noexcept
{
    for (int c = 0; c < numChannels; ++c)
    {
        auto& history = upInput[static_cast<std::size_t>(c)];
        float* input = history.block();
        for (int n = 0; n < numSamples; ++n)
            input[n] = 2.0f * channels[c][n];

        float* out = upChannel(c);
        convolve(upTaps, input, out, numSamples, 2);
        for (int n = 0; n < numSamples; ++n)
            out[2 * n + 1] = (upCentreLag >= 0 ? input[n - upCentreLag] : 0.0f) * upCentreTap;
        history.keepNewest(numSamples);
    }
}

void HalfBandOversampler::processSamplesDown(float* const* channels, int numChannels, int numSamples) noexcept
{
    for (int c = 0; c < numChannels; ++c)
    {
        const auto channel = static_cast<std::size_t>(c);
        const float* up = upChannel(c);
        float* even = downEven[channel].block();
        float* odd = downOdd[channel].block();
        for (int n = 0; n < numSamples; ++n)
        {
            even[n] = up[2 * n];
            odd[n] = up[2 * n + 1];
        }

        float* out = channels[c];
        convolve(downTaps, even, out, numSamples, 1);
        for (int n = 0; n < numSamples; ++n)
            out[n] += odd[n - downOddLag] * downCentreTap;
        downEven[channel].keepNewest(numSamples);
        downOdd[channel].keepNewest(numSamples);
    }
}
