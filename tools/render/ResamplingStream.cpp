/*
 * Converts a source stream to another rate one output sample at a time. Output sample n sits at n
 * × step in source samples, and its value is the weighted sum of the 2 × halfWidth source samples
 * around that point. The weights are read by linear interpolation from a kernel tabulated once at
 * construction. Source samples arrive in whole chunks into per-channel history vectors that begin
 * with halfWidth zeros. They are dropped from the front once no later output can reach them, so
 * reads only move forward.
 */
#include "ResamplingStream.h"

#include <cmath>
#include <numbers>

namespace
{
// Modified Bessel function of the first kind, order zero, by its power series.
double besselI0(double x)
{
    // Adds (x²/4)^k / (k!)² until a term falls to 1e-12 of the total; for x = 0 the loop ends
    // after one pass with 1.
    double sum = 1.0;
    double term = 1.0;
    const double quarterXSquared = x * x / 4.0;
    for (int k = 1; term > 1e-12 * sum; ++k)
    {
        term *= quarterXSquared / (static_cast<double>(k) * k);
        sum += term;
    }
    return sum;
}

constexpr int sourceChunkSize = 4096;
} // namespace

// From 44.1 kHz to 48 kHz: step = 0.91875, cutoff = 0.94 and halfWidth = ceil(48 / 0.94) = 52, so
// each output uses 104 taps; down from 96 kHz, step = 2 and cutoff = 0.47 give 103 taps per side.
ResamplingStream::ResamplingStream(SampleStream& sourceStream, double targetSampleRate)
    : source(sourceStream), targetRate(targetSampleRate),
      step(sourceStream.getSampleRate() / targetSampleRate),
      cutoff(passbandShare * std::min(1.0, 1.0 / step)),
      halfWidth(static_cast<int>(std::ceil(zeroCrossings / cutoff))),
      history(static_cast<size_t>(sourceStream.getNumChannels())), historyStart(-halfWidth),
      chunk(sourceStream.getNumChannels(), sourceChunkSize), weights(static_cast<size_t>(2 * halfWidth))
{
    buildKernelTable();
    // Before the first source sample there is silence.
    for (auto& channel : history)
        channel.assign(static_cast<size_t>(halfWidth), 0.0f);
}

juce::int64 ResamplingStream::getLengthInSamples() const
{
    // For example, 44100 source samples at step 0.91875 give 48000.
    return static_cast<juce::int64>(std::llround(static_cast<double>(source.getLengthInSamples()) / step));
}

void ResamplingStream::buildKernelTable()
{
    // h(x) = c sinc(c x) w(x / halfWidth), tabulated for x = 0 .. halfWidth (it is even).
    const auto size = static_cast<size_t>(halfWidth * tableResolution + 2);
    kernelTable.resize(size);
    const double windowNorm = besselI0(kaiserBeta);
    for (size_t i = 0; i < size; ++i)
    {
        const double x = static_cast<double>(i) / tableResolution;
        const double r = std::min(1.0, x / halfWidth);
        const double window = besselI0(kaiserBeta * std::sqrt(1.0 - r * r)) / windowNorm;
        const double phase = std::numbers::pi * cutoff * x;
        const double sinc = x == 0.0 ? 1.0 : std::sin(phase) / phase;
        // Scaling by cutoff makes the integer-spaced taps sum to about 1, so a constant signal
        // passes at unit gain.
        kernelTable[i] = static_cast<float>(cutoff * sinc * window);
    }
}

float ResamplingStream::kernelAt(double distance) const noexcept
{
    const double position = std::abs(distance) * tableResolution;
    const auto index = static_cast<size_t>(position);
    // Distances at or past the table's end, just beyond halfWidth, weigh zero.
    if (index + 1 >= kernelTable.size())
        return 0.0f;
    const auto fraction = static_cast<float>(position - static_cast<double>(index));
    return kernelTable[index] + fraction * (kernelTable[index + 1] - kernelTable[index]);
}

void ResamplingStream::loadSourceUpTo(juce::int64 lastIndex)
{
    auto loadedEnd = historyStart + static_cast<juce::int64>(history[0].size());
    while (loadedEnd <= lastIndex)
    {
        source.read(chunk.getArrayOfWritePointers(), sourceChunkSize);
        for (size_t c = 0; c < history.size(); ++c)
        {
            const float* samples = chunk.getReadPointer(static_cast<int>(c));
            history[c].insert(history[c].end(), samples, samples + sourceChunkSize);
        }
        loadedEnd += sourceChunkSize;
    }
}

void ResamplingStream::dropSourceBefore(juce::int64 firstIndex)
{
    // Dropping in large steps keeps the cost of moving the remainder small.
    const auto unused = firstIndex - historyStart;
    if (unused < 4 * sourceChunkSize)
        return;
    for (auto& channel : history)
        channel.erase(channel.begin(), channel.begin() + static_cast<std::ptrdiff_t>(unused));
    historyStart = firstIndex;
}

void ResamplingStream::read(float* const* channels, int numSamples)
{
    for (int n = 0; n < numSamples; ++n, ++outputPosition)
    {
        const double position = static_cast<double>(outputPosition) * step;
        const auto centre = static_cast<juce::int64>(std::floor(position));
        // Taps run from centre − halfWidth + 1 to centre + halfWidth; at outputPosition 0 the
        // first tap is −halfWidth + 1, inside the leading zeros.
        const auto first = centre - halfWidth + 1;
        const auto last = centre + halfWidth;
        loadSourceUpTo(last);

        for (size_t i = 0; i < weights.size(); ++i)
            weights[i] = kernelAt(position - static_cast<double>(first + static_cast<juce::int64>(i)));

        for (size_t c = 0; c < history.size(); ++c)
        {
            const float* samples = history[c].data() + (first - historyStart);
            double sum = 0.0;
            for (size_t i = 0; i < weights.size(); ++i)
                sum += static_cast<double>(samples[i]) * weights[i];
            channels[c][n] = static_cast<float>(sum);
        }
        dropSourceBefore(first);
    }
}
