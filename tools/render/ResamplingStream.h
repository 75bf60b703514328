#pragma once

#include "SampleStream.h"

#include <vector>

// Band-limited sample-rate conversion of another stream by windowed-sinc interpolation: every
// output sample is the sum of the source samples around its position weighted by a Kaiser-windowed
// sinc whose cut-off sits just below the lower of the two Nyquist frequencies (J. O. Smith,
// "Digital Audio Resampling Home Page", CCRMA, 2002). 48 zero crossings each side and a Kaiser
// beta of 10 keep images and aliases about 100 dB down; the kernel is symmetric, so the output
// is not delayed.
class ResamplingStream final : public SampleStream
{
public:
    ResamplingStream(SampleStream& sourceStream, double targetSampleRate);

    int getNumChannels() const override { return source.getNumChannels(); }
    double getSampleRate() const override { return targetRate; }
    juce::int64 getLengthInSamples() const override;
    void read(float* const* channels, int numSamples) override;

    static constexpr int zeroCrossings = 48;
    static constexpr double kaiserBeta = 10.0;
    // Cut-off as a share of the lower Nyquist frequency; the window's transition band lies above it.
    static constexpr double passbandShare = 0.94;

private:
    void buildKernelTable();
    float kernelAt(double distance) const noexcept;
    void loadSourceUpTo(juce::int64 lastIndex);
    void dropSourceBefore(juce::int64 firstIndex);

    SampleStream& source;
    double targetRate;
    double step;   // source samples per output sample
    double cutoff; // in cycles per source sample times two (1 = the source's Nyquist)
    int halfWidth; // source samples on each side of the output position

    static constexpr int tableResolution = 512; // kernel points per source sample
    std::vector<float> kernelTable;

    // history[c][i] holds source sample historyStart + i of channel c.
    std::vector<std::vector<float>> history;
    juce::int64 historyStart;
    juce::AudioBuffer<float> chunk;
    std::vector<float> weights; // kernel values for the taps of the current output sample
    juce::int64 outputPosition = 0;
};
