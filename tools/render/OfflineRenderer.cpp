#include "OfflineRenderer.h"

#include "RenderError.h"
#include "SampleStream.h"
#include "WavOutputFile.h"

#include <cmath>

OfflineRenderer::OfflineRenderer(QuarvelAudioProcessor& processorToUse, int samplesPerBlock)
    : processor(processorToUse), blockSize(samplesPerBlock)
{
}

void OfflineRenderer::prepare(int channels, double rate)
{
    numChannels = channels;
    sampleRate = rate;

    const auto channelSet =
        numChannels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add(channelSet);
    layout.outputBuses.add(channelSet);
    if (!processor.setBusesLayout(layout))
        throw RenderError("the processor does not accept " + std::to_string(numChannels) + " channels");

    processor.setNonRealtime(true);
    processor.setRateAndBufferSizeDetails(sampleRate, blockSize);
    processor.prepareToPlay(sampleRate, blockSize);
    buffer.setSize(numChannels, blockSize);
    settle();
}

bool OfflineRenderer::hasSettled() const
{
    // A bypassed processor never advances its model switch, and does not need to.
    const auto& engine = processor.driveEngine;
    return processor.bypassParam->get() || (engine.getTransitionStep() == 0 && !engine.isBlendActive());
}

void OfflineRenderer::settle()
{
    // The processor starts on the first model and on unity ramps; a model switch and the ramps take
    // a fixed time. The silence it produces meanwhile is discarded, and the filters' delay lines
    // hold silence afterwards, as they did after prepareToPlay. The silence goes in stretches of
    // 10 ms whatever the block size, so the file starts on the same state at every block size and
    // at the same moment at every rate.
    const auto stretch = static_cast<int>(std::ceil(0.01 * sampleRate));
    const auto minimumStretches = static_cast<int>(std::ceil(settleSeconds / 0.01));
    constexpr int maximumStretches = 1000;
    for (int stretches = 0; stretches < maximumStretches && (stretches < minimumStretches || !hasSettled());
         ++stretches)
        for (int done = 0; done < stretch; done += blockSize)
        {
            buffer.clear();
            processBlock(std::min(blockSize, stretch - done));
        }
}

void OfflineRenderer::processBlock(int numSamples)
{
    juce::AudioBuffer<float> block(buffer.getArrayOfWritePointers(), numChannels, numSamples);
    processor.processBlock(block, noMidi);
}

OfflineRenderer::Report OfflineRenderer::render(SampleStream& source, WavOutputFile& output,
                                                bool compensateLatency, const Callbacks& callbacks,
                                                const std::vector<ParameterChange>& changes)
{
    Report report;
    report.bypassed = processor.bypassParam->get();
    report.reportedLatency = processor.getLatencySamples();
    // Bypass passes the input through undelayed, so there is nothing to take out then.
    report.latencyRemoved = compensateLatency && !report.bypassed ? report.reportedLatency : 0;

    const juce::int64 length = source.getLengthInSamples();
    const juce::int64 toFeed = length + report.latencyRemoved;
    juce::int64 fed = 0;
    juce::int64 written = 0;
    int toDrop = report.latencyRemoved;
    auto nextChange = changes.begin();
    const double startMs = juce::Time::getMillisecondCounterHiRes();

    while (written < length)
    {
        if (callbacks.shouldStop())
            throw RenderError("interrupted");

        for (; nextChange != changes.end() && nextChange->sample <= fed; ++nextChange)
            nextChange->parameter->setValueNotifyingHost(nextChange->normalisedValue);
        const auto toNextChange = nextChange != changes.end() ? nextChange->sample - fed : toFeed - fed;

        // Past the end of the source the stream delivers the silence that flushes the latency out.
        const int numSamples =
            static_cast<int>(std::min<juce::int64>({blockSize, toFeed - fed, toNextChange}));
        source.read(buffer.getArrayOfWritePointers(), numSamples);
        report.input.add(buffer.getArrayOfReadPointers(), numChannels,
                         static_cast<int>(std::clamp<juce::int64>(length - fed, 0, numSamples)));
        fed += numSamples;

        processBlock(numSamples);

        const int dropped = std::min(toDrop, numSamples);
        toDrop -= dropped;
        const int kept = static_cast<int>(std::min<juce::int64>(numSamples - dropped, length - written));
        const float* keptChannels[2] = {buffer.getReadPointer(0) + dropped,
                                        buffer.getReadPointer(numChannels - 1) + dropped};
        report.output.add(keptChannels, numChannels, kept);
        output.write(keptChannels, kept);
        written += kept;

        callbacks.progress(static_cast<double>(written) / static_cast<double>(length));
    }

    report.secondsTaken = (juce::Time::getMillisecondCounterHiRes() - startMs) / 1000.0;
    return report;
}
