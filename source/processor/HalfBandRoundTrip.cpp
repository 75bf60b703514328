#include "processor/HalfBandRoundTrip.h"
#include "processor/HalfBandDesign.h"

#include <algorithm>
#include <cmath>

void HalfBandRoundTrip::History::resize(int newLength)
{
    length = newLength;
    samples.assign(static_cast<size_t>(2 * length), 0.0f);
    write = 0;
}

void HalfBandRoundTrip::History::clear() noexcept
{
    std::fill(samples.begin(), samples.end(), 0.0f);
    write = 0;
}

void HalfBandRoundTrip::History::push(float x) noexcept
{
    write = write + 1 == length ? 0 : write + 1;
    samples[static_cast<size_t>(write)] = x;
    samples[static_cast<size_t>(write + length)] = x;
}

void HalfBandRoundTrip::prepare(int maxBlockSize)
{
    const auto decimator = halfband::design(halfband::decimatorTransition, halfband::decimatorStopbandDb);
    decimatorCentre = static_cast<int>(decimator.size() / 2);
    decimatorCentreTap = decimator[static_cast<size_t>(decimatorCentre)];
    decimatorTaps.clear();
    for (size_t k = 0; k < decimator.size(); k += 2)
        decimatorTaps.push_back(decimator[k]);

    const auto interpolator =
        halfband::design(halfband::interpolatorTransition, halfband::interpolatorStopbandDb);
    interpolatorCentre = static_cast<int>(interpolator.size() / 2);
    interpolatorEvenTaps.clear();
    for (size_t k = 0; k < interpolator.size(); k += 2)
        interpolatorEvenTaps.push_back(2.0f * interpolator[k]);

    for (auto& history : decimatorInput)
        history.resize(static_cast<int>(decimator.size()));
    for (auto& history : interpolatorInput)
        history.resize(static_cast<int>(interpolatorEvenTaps.size()));
    for (auto& buffer : halfRateBuffers)
        buffer.assign(static_cast<size_t>(maxBlockSize / 2 + 1), 0.0f);
    reset();
}

void HalfBandRoundTrip::reset() noexcept
{
    for (auto& history : decimatorInput)
        history.clear();
    for (auto& history : interpolatorInput)
        history.clear();
    heldBack.fill(0.0f);
    secondOfPairNext = false;
    holdingBack = true;
}

void HalfBandRoundTrip::clearMemories() noexcept
{
    for (auto& history : decimatorInput)
        history.clear();
    for (auto& history : interpolatorInput)
        history.clear();
    heldBack.fill(0.0f);
}

float HalfBandRoundTrip::largestHeld() const noexcept
{
    float largest = 0.0f;
    for (const auto* histories : {&decimatorInput, &interpolatorInput})
        for (const auto& history : *histories)
            for (float sample : history.samples)
                largest = std::max(largest, std::abs(sample));
    for (float sample : heldBack)
        largest = std::max(largest, std::abs(sample));
    return largest;
}

int HalfBandRoundTrip::skipSilence(int numSamples) noexcept
{
    if (numSamples <= 0)
        return 0;
    // decimate(): a half-rate sample at every second sample of a pair.
    const int made = secondOfPairNext ? (numSamples + 1) / 2 : numSamples / 2;
    secondOfPairNext = numSamples % 2 == 1 ? !secondOfPairNext : secondOfPairNext;
    // interpolate(): two outputs per half-rate sample after the one held back; one too many is
    // held back (silence, like everything here).
    holdingBack = (holdingBack ? 1 : 0) + 2 * made > numSamples;
    heldBack.fill(0.0f);
    return made;
}

int HalfBandRoundTrip::getLatencyInSamples() const noexcept
{
    // The half-rate sample made at the second sample of a pair, 2m + 1, stands for the input at
    // 2m + 1 - (decimator delay); the interpolator puts it on output 2m, one sample early, which the
    // one sample the output runs behind makes good: the two filters' delays in all.
    return decimatorCentre + interpolatorCentre;
}

int HalfBandRoundTrip::decimate(float* const* channels, int numChannels, int numSamples) noexcept
{
    int made = 0;
    for (int c = 0; c < numChannels; ++c)
    {
        auto& history = decimatorInput[static_cast<size_t>(c)];
        float* out = halfRateBuffers[static_cast<size_t>(c)].data();
        bool second = secondOfPairNext;
        made = 0;
        for (int n = 0; n < numSamples; ++n, second = !second)
        {
            history.push(channels[c][n]);
            if (!second)
                continue;
            float y = decimatorCentreTap * history.newest(decimatorCentre);
            for (size_t i = 0; i < decimatorTaps.size(); ++i)
                y += decimatorTaps[i] * history.newest(static_cast<int>(2 * i));
            out[made++] = y;
        }
    }
    secondOfPairNext = numSamples % 2 == 1 ? !secondOfPairNext : secondOfPairNext;
    return made;
}

void HalfBandRoundTrip::interpolate(float* const* channels, int numChannels, int numSamples,
                                    int halfRateSamples) noexcept
{
    // Outputs come in pairs per half-rate sample and leave one sample late; the odd one that does
    // not fit into this block is held back for the next.
    const int oddDelay = (interpolatorCentre - 1) / 2;
    bool holding = holdingBack;
    for (int c = 0; c < numChannels; ++c)
    {
        auto& history = interpolatorInput[static_cast<size_t>(c)];
        const float* in = halfRateBuffers[static_cast<size_t>(c)].data();
        float* out = channels[c];
        int written = 0;
        if (holdingBack)
            out[written++] = heldBack[static_cast<size_t>(c)];
        holding = false;
        for (int m = 0; m < halfRateSamples; ++m)
        {
            history.push(in[m]);
            float even = 0.0f;
            for (size_t i = 0; i < interpolatorEvenTaps.size(); ++i)
                even += interpolatorEvenTaps[i] * history.newest(static_cast<int>(i));
            const float odd = history.newest(oddDelay);

            out[written++] = even;
            if (written < numSamples)
                out[written++] = odd;
            else
            {
                heldBack[static_cast<size_t>(c)] = odd;
                holding = true;
            }
        }
    }
    holdingBack = holding;
}
