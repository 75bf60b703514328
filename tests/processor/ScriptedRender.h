#pragma once

#include "ProcessorHarness.h"

#include <cmath>
#include <numbers>
#include <vector>

// Renders through a fresh processor the way an automating host does: a parameter change is written
// between two blocks, and the host cuts its block at that sample to do so.

struct ParameterChange
{
    double seconds;
    const char* id;
    float value;
};

using Channels = std::vector<std::vector<float>>;

// Two seconds of a plucked-guitar-like stereo signal, defined in continuous time so that every
// sample rate gets the same sound: notes of eight decaying harmonics (the highest below 6 kHz),
// each note starting from silence, the right channel a little later than the left.
inline Channels guitarLikeSignal(double sampleRate, double seconds)
{
    struct Note
    {
        double start, frequency;
    };
    const Note notes[] = {{0.0, 110.0}, {0.3, 146.8}, {0.55, 196.0}, {0.9, 82.4}, {1.3, 220.0}, {1.6, 164.8}};
    const auto length = static_cast<size_t>(std::llround(seconds * sampleRate));
    Channels out(2, std::vector<float>(length, 0.0f));
    for (size_t c = 0; c < 2; ++c)
        for (size_t n = 0; n < length; ++n)
        {
            const double t = static_cast<double>(n) / sampleRate - 0.004 * static_cast<double>(c);
            double x = 0.0;
            for (const auto& note : notes)
            {
                const double age = t - note.start;
                if (age < 0.0)
                    continue;
                const double attack = std::min(1.0, age / 0.002);
                for (int h = 1; h <= 8; ++h)
                    x += attack * std::exp(-age * (2.0 + h)) / h *
                         std::sin(2.0 * std::numbers::pi * note.frequency * h * age + h);
            }
            out[c][n] = static_cast<float>(0.25 * x);
        }
    return out;
}

// Renders `input` at `sampleRate` with host blocks taken in turn from `blockSizes`, after a
// prepareToPlay announcing `announcedBlockSize`. `settings` are written before the prepare,
// `changes` (in time order) at their sample.
inline Channels renderScripted(const Channels& input, double sampleRate, const std::vector<int>& blockSizes,
                               int announcedBlockSize, const std::vector<ParameterChange>& settings,
                               const std::vector<ParameterChange>& changes)
{
    ProcessorHarness h;
    for (const auto& s : settings)
        h.set(s.id, s.value);
    h.prepare(sampleRate, announcedBlockSize);

    const int numChannels = static_cast<int>(input.size());
    const int length = static_cast<int>(input[0].size());
    Channels output = input;
    juce::AudioBuffer<float> buffer(numChannels, 1);
    size_t nextChange = 0;
    size_t nextSize = 0;
    for (int start = 0; start < length;)
    {
        int end = std::min(length, start + blockSizes[nextSize++ % blockSizes.size()]);
        for (; nextChange < changes.size(); ++nextChange)
        {
            const auto at = static_cast<int>(std::llround(changes[nextChange].seconds * sampleRate));
            if (at > start)
            {
                end = std::min(end, at);
                break;
            }
            h.set(changes[nextChange].id, changes[nextChange].value);
        }

        const int n = end - start;
        buffer.setSize(numChannels, n, false, false, true);
        for (int c = 0; c < numChannels; ++c)
            buffer.copyFrom(c, 0, input[size_t(c)].data() + start, n);
        h.process(buffer);
        for (int c = 0; c < numChannels; ++c)
            std::copy_n(buffer.getReadPointer(c), n, output[size_t(c)].data() + start);
        start = end;
    }
    return output;
}
