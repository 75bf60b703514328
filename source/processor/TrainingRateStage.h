#pragma once

#include "drive/DriveDSP.h"
#include "processor/HalfBandOversampler.h"
#include "processor/HalfBandRoundTrip.h"

#include <juce_dsp/juce_dsp.h>

// Runs the drive engine as near the rate its networks were trained at (96 kHz) as a factor of two
// gets it: 2x oversampled at 44.1 and 48 kHz, at the host rate at 88.2 and 96 kHz, 2x decimated at
// 176.4 and 192 kHz. The 44.1 kHz family thus runs the networks at 88.2 kHz. Against the same
// network at 96 kHz that costs at most 0.24 % ESR below 15 kHz (the overdrive models; the clean
// ones 0.04 %; benchmarks/processor/TrainingRateReport.cpp), well inside the 1 % the plug-in allows
// between rates. So neither a resampler to 96 kHz (0.0001 %, for 9 % more network steps, two
// interpolators and their latency) nor a fractional-delay adjustment of the recurrent state
// (Carson et al., arXiv:2501.18470; 0.007 %, a state extrapolation and a kernel call per sample)
// pays for itself.
// A second instance, run without an engine, delays and band-limits the dry signal exactly as the
// wet one.
class TrainingRateStage
{
public:
    // Octaves between the host rate and the engine's: 1 (2x up), 0 or -1 (2x down), whichever
    // brings the engine closest to the networks' training rate (96 kHz for every shipped model).
    static int factorExponentFor(double hostRate, double trainingRate) noexcept;

    void prepare(double hostRate, double trainingRate, int numChannels, int maxBlockSize);
    void reset() noexcept;

    int getFactorExponent() const noexcept { return exponent; }
    // The rate the engine runs at: the host rate times 2^exponent.
    double getStageRate() const noexcept { return stageRate; }
    int getLatencyInSamples() const noexcept;

    // Replaces the block (at most two channels) by its trip through the stage rate, with the
    // engine processing it there; without an engine only the conversions run.
    void process(juce::dsp::AudioBlock<float> block, DriveDSP* engine);

    // Clears the rate converters' memories, keeping their clocks.
    void clearMemories() noexcept;
    // The largest magnitude the rate converters' memories hold.
    float largestHeld() const noexcept;
    // Stands for process() on numSamples of silence while the converters hold silence and the
    // engine (if any) rests: only the clocks move on (the converters' pair phase, the engine's
    // step grid).
    void skipSilence(int numSamples, DriveDSP* engine) noexcept;

private:
    int exponent = 0;
    double stageRate = 0.0;
    HalfBandOversampler oversampler;
    HalfBandRoundTrip halfRate;
};
