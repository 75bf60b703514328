#include "SignalLevels.h"

#include <cmath>
#include <limits>

namespace
{
double toDecibels(double gain)
{
    return gain > 0.0 ? 20.0 * std::log10(gain) : -std::numeric_limits<double>::infinity();
}
} // namespace

void SignalLevels::add(const float* const* channels, int numChannels, int numSamples)
{
    for (int c = 0; c < numChannels; ++c)
        for (int n = 0; n < numSamples; ++n)
        {
            const float x = channels[c][n];
            sumOfSquares += static_cast<double>(x) * x;
            peak = std::max(peak, std::abs(x));
        }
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
