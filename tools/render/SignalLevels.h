#pragma once

#include <juce_core/juce_core.h>

// RMS and peak of everything added, over all channels, in dBFS (full scale = 1.0).
class SignalLevels
{
public:
    void add(const float* const* channels, int numChannels, int numSamples);

    double getRmsDecibels() const;
    double getPeakDecibels() const;
    float getPeak() const { return peak; }

    // "-18.2 dBFS", or "-inf dBFS" for silence.
    static juce::String format(double decibels);

private:
    double sumOfSquares = 0.0;
    juce::int64 count = 0;
    float peak = 0.0f;
};
