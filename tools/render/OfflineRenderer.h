#pragma once

#include "processor/PluginProcessor.h"
#include "SignalLevels.h"

#include <functional>

class SampleStream;
class WavOutputFile;

// Drives the processor the way a host does when it bounces a track: prepare, then the whole stream
// in blocks of one size. By default the output is shifted back by the reported latency so that it
// lines up with the input sample for sample and has the input's length.
class OfflineRenderer
{
public:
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
    Report render(SampleStream& source, WavOutputFile& output, bool compensateLatency,
                  const Callbacks& callbacks);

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
