#pragma once

#include "SignalLevels.h"
#include "processor/PluginProcessor.h"

#include <functional>
#include <vector>

class SampleStream;
class WavOutputFile;

// Drives the processor the way a host does when it bounces a track: prepare, then the whole stream
// in blocks of one size, cut where a parameter change is due, as an automating host does. By
// default the output is shifted back by the reported latency so that it lines up with the input
// sample for sample and has the input's length.
class OfflineRenderer
{
public:
    // A parameter's new 0..1 value, written before the input sample `sample` (from 0) is processed.
    struct ParameterChange
    {
        juce::int64 sample;
        juce::RangedAudioParameter* parameter;
        float normalisedValue;
    };

    struct Callbacks
    {
        std::function<void(double fractionDone)> progress = [](double) {};
        std::function<bool()> shouldStop = [] { return false; };
    };

    struct Report
    {
        SignalLevels input;
        SignalLevels output;
        int reportedLatency = 0;
        int latencyRemoved = 0;
        bool bypassed = false;
        double secondsTaken = 0.0;
    };

    OfflineRenderer(QuarvelAudioProcessor& processorToUse, int samplesPerBlock);

    // Sets the channel layout and rate, prepares the processor and runs it on silence until the
    // model switch and the parameter ramps have reached the requested settings.
    void prepare(int numChannels, double sampleRate);

    // Throws RenderError when shouldStop() answers true; the output file is then left uncommitted.
    // `changes` are in time order.
    Report render(SampleStream& source, WavOutputFile& output, bool compensateLatency,
                  const Callbacks& callbacks, const std::vector<ParameterChange>& changes = {});

    // Long enough for the 20 ms and 50 ms ramps of the chain and the drive engine.
    static constexpr double settleSeconds = 0.1;

private:
    void settle();
    bool hasSettled() const;
    void processBlock(int numSamples);

    QuarvelAudioProcessor& processor;
    int blockSize;
    int numChannels = 0;
    double sampleRate = 0.0;
    juce::AudioBuffer<float> buffer;
    juce::MidiBuffer noMidi;
};
