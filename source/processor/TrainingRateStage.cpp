/*
 * Runs the drive engine on a block at the rate chosen in prepare: through the half-band
 * oversampler for exponent 1, through the half-rate round trip for -1, or directly for 0. Only the
 * converter that matches the exponent is prepared, measured for latency and checked for held
 * magnitude. The converters are always in the signal path, but the engine is optional. Passing a
 * null engine leaves only the conversions, which lets a second instance delay the dry signal to
 * match the wet one. skipSilence advances the engine by the number of samples it would have seen
 * at the stage rate.
 */
#include "processor/TrainingRateStage.h"

#include <cmath>

namespace
{
// A null engine turns every call into a no-op, so a stage without one only converts rates.
void runEngine(DriveDSP* engine, float* const* channels, int numChannels, int numSamples)
{
    if (engine != nullptr)
        engine->processBlock(channels, numChannels, numSamples);
}
} // namespace

int TrainingRateStage::factorExponentFor(double hostRate, double trainingRate) noexcept
{
    // Half an octave either side of the training rate: up to 67.9 kHz up, above 135.8 kHz down.
    const double octavesBelow = std::log2(trainingRate / hostRate);
    // For a 96 kHz training rate: at 44.1 kHz, log2 gives 1.12, so the result is 1. At 96 kHz it
    // gives 0, so 0. At 192 kHz it gives -1, so -1.
    return octavesBelow > 0.5 ? 1 : (octavesBelow < -0.5 ? -1 : 0);
}

void TrainingRateStage::prepare(double hostRate, double trainingRate, int numChannels, int maxBlockSize)
{
    exponent = factorExponentFor(hostRate, trainingRate);
    // ldexp multiplies by 2^exponent, for example 44100 with exponent 1 gives 88200.
    stageRate = std::ldexp(hostRate, exponent);

    if (exponent == 1)
        oversampler.prepare(numChannels, maxBlockSize);
    else if (exponent == -1)
    {
        halfRate.prepare(maxBlockSize);
    }
}

void TrainingRateStage::reset() noexcept
{
    oversampler.reset();
    halfRate.reset();
}

int TrainingRateStage::getLatencyInSamples() const noexcept
{
    if (exponent == 1)
        return oversampler.getLatencyInSamples();
    return exponent == -1 ? halfRate.getLatencyInSamples() : 0;
}

void TrainingRateStage::process(juce::dsp::AudioBlock<float> block, DriveDSP* engine)
{
    const int numChannels = static_cast<int>(block.getNumChannels());
    float* channels[HalfBandRoundTrip::maxChannels] = {
        block.getChannelPointer(0), numChannels > 1 ? block.getChannelPointer(1) : nullptr};
    if (exponent == 1)
    {
        const int numSamples = static_cast<int>(block.getNumSamples());
        // The engine processes the upsampled buffers in place at twice the sample count.
        // processSamplesDown must come after it so that the block gets back the driven signal.
        oversampler.processSamplesUp(channels, numChannels, numSamples);
        float* upChannels[HalfBandOversampler::maxChannels] = {
            oversampler.upChannel(0), numChannels > 1 ? oversampler.upChannel(1) : nullptr};
        runEngine(engine, upChannels, numChannels, 2 * numSamples);
        oversampler.processSamplesDown(channels, numChannels, numSamples);
    }
    else if (exponent == -1)
    {
        // The callback receives the half-rate channels and their length, which the round trip
        // decides, so the engine sees that count rather than the host count.
        halfRate.process(channels, numChannels, static_cast<int>(block.getNumSamples()),
                         [engine](float* const* half, int count, int length)
                         { runEngine(engine, half, count, length); });
    }
    else
    {
        runEngine(engine, channels, numChannels, static_cast<int>(block.getNumSamples()));
    }
}

void TrainingRateStage::clearMemories() noexcept
{
    oversampler.reset();
    halfRate.clearMemories();
}

float TrainingRateStage::largestHeld() const noexcept
{
    if (exponent == 1)
        return oversampler.largestHeld();
    // At exponent 0 there is no converter and so no memory, so 0 is returned.
    return exponent == -1 ? halfRate.largestHeld() : 0.0f;
}

void TrainingRateStage::skipSilence(int numSamples, DriveDSP* engine) noexcept
{
    // The engine advances by as many samples as process() would have handed it: double for
    // upsampling, and for downsampling the count the round trip reports from its pair phase.
    const int stageSamples =
        exponent == 1 ? 2 * numSamples : (exponent == -1 ? halfRate.skipSilence(numSamples) : numSamples);
    if (engine != nullptr)
        engine->skipWhileResting(stageSamples);
}
