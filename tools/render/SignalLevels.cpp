/*
 * Accumulates, across every channel and call, the sum of squared samples, the sample count and the
 * largest absolute sample, and turns them into dBFS on request; the levels cover everything added
 * since construction.
 */
#include "SignalLevels.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
double toDecibels(double gain)
{
    // Zero maps to minus infinity, which format() prints as -inf.
    return gain > 0.0 ? 20.0 * std::log10(gain) : -std::numeric_limits<double>::infinity();
}
} // namespace

void SignalLevels::add(const float* const* channels, int numChannels, int numSamples)
{
    // Four sums and peaks side by side: one running sum would wait on the adder at every sample,
    // which made this the renderer's largest cost on quiet files.
    constexpr int ways = 4;
    for (int c = 0; c < numChannels; ++c)
    {
        const float* x = channels[c];
        double sums[ways] = {};
        float peaks[ways] = {};
        int n = 0;
        for (; n + ways <= numSamples; n += ways)
            for (int w = 0; w < ways; ++w)
            {
                sums[w] += static_cast<double>(x[n + w]) * x[n + w];
                peaks[w] = std::max(peaks[w], std::abs(x[n + w]));
            }
        // Leftover samples, fewer than four, go into the first lane.
        for (; n < numSamples; ++n)
        {
            sums[0] += static_cast<double>(x[n]) * x[n];
            peaks[0] = std::max(peaks[0], std::abs(x[n]));
        }
        for (int w = 0; w < ways; ++w)
        {
            sumOfSquares += sums[w];
            peak = std::max(peak, peaks[w]);
        }
    }
    // count is channels × samples, so the RMS pools all channels: a full-scale sine on both
    // channels reads -3.0 dBFS.
    count += static_cast<juce::int64>(numChannels) * numSamples;
}

double SignalLevels::getRmsDecibels() const
{
    return toDecibels(count > 0 ? std::sqrt(sumOfSquares / static_cast<double>(count)) : 0.0);
}

double SignalLevels::getPeakDecibels() const
{
    return toDecibels(peak);
}

juce::String SignalLevels::format(double decibels)
{
    return (std::isfinite(decibels) ? juce::String(decibels, 1) : juce::String("-inf")) + " dBFS";
}
