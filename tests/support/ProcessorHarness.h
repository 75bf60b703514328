/*
 * Owns one processor and an empty MIDI buffer. Tests write parameters in real units, prepare, and
 * then either push their own buffers or let run split whole signals into blocks. sine and rms
 * build test signals and measure them.
 */
#pragma once

#include "processor/PluginProcessor.h"

#include <cmath>
#include <numbers>
#include <vector>

// Drives a processor the way a host does: real-unit parameter writes, prepare, blocks of audio.
struct ProcessorHarness
{
    QuarvelAudioProcessor processor;
    juce::MidiBuffer midi;

    void set(const char* id, float realValue)
    {
        auto* p = processor.apvts.getParameter(id);
        // The parameter stores a normalised value, so the real value is mapped into 0..1 first; an
        // unknown id gives a null pointer here.
        p->setValueNotifyingHost(p->convertTo0to1(realValue));
    }

    float get(const char* id)
    {
        auto* p = processor.apvts.getParameter(id);
        // Reads the normalised value back and maps it to real units, the inverse of set.
        return p->convertFrom0to1(p->getValue());
    }

    void prepare(double sampleRate, int blockSize) { processor.prepareToPlay(sampleRate, blockSize); }

    void process(juce::AudioBuffer<float>& buffer) { processor.processBlock(buffer, midi); }

    // Runs `input` (one vector per channel) through the processor in blocks and returns the output.
    std::vector<std::vector<float>> run(const std::vector<std::vector<float>>& input, int blockSize)
    {
        const int numChannels = static_cast<int>(input.size());
        const int length = static_cast<int>(input[0].size());
        // A copy of the input gives the output its channel count and lengths; every sample is then
        // overwritten block by block.
        auto output = input;
        juce::AudioBuffer<float> buffer(numChannels, blockSize);
        for (int start = 0; start < length; start += blockSize)
        {
            const int n = std::min(blockSize, length - start);
            // The last block can be shorter: 1000 samples in blocks of 256 run as 256, 256, 256
            // and 232. Keeping the allocation avoids reallocating when the size drops.
            buffer.setSize(numChannels, n, false, false, true);
            for (int c = 0; c < numChannels; ++c)
                buffer.copyFrom(c, 0, input[static_cast<size_t>(c)].data() + start, n);
            process(buffer);
            for (int c = 0; c < numChannels; ++c)
                std::copy_n(buffer.getReadPointer(c), n, output[static_cast<size_t>(c)].data() + start);
        }
        return output;
    }
};

inline std::vector<float> sine(double frequency, double sampleRate, int length, float amplitude = 0.5f)
{
    std::vector<float> x(static_cast<size_t>(length));
    for (int n = 0; n < length; ++n)
        x[static_cast<size_t>(n)] =
            amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * frequency * n / sampleRate));
    return x;
}

inline double rms(const std::vector<float>& x, size_t from = 0, size_t to = 0)
{
    // A `to` of 0 means "to the end". For a 0.5 sine over whole periods the result is about 0.354.
    if (to == 0)
        to = x.size();
    double sum = 0.0;
    for (size_t n = from; n < to; ++n)
        sum += double(x[n]) * x[n];
    return std::sqrt(sum / double(to - from));
}
