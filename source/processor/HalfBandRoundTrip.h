#pragma once

#include <array>
#include <cstddef>
#include <vector>

// Runs a stage at half the stream's rate: half-band FIR decimation by two, the stage, half-band
// FIR interpolation by two back up. The mirror image of 2x oversampling, for hosts running at
// twice the rate the stage wants (176.4 and 192 kHz around the drive engine).
//
// Both filters are linear-phase equiripple half-band designs, made by JUCE's FilterDesign with the
// settings its 2x oversampler uses at maximum quality: the interpolator like its up-sampling filter
// (transition 0.05 of the rate, -90 dB), the decimator like its down-sampling one (0.06, -75 dB).
// Blocks of any length work, odd ones too: a half-rate sample is made when the second sample of a
// pair arrives, and the output runs one sample behind so that it never waits for it. With that
// sample, the latency is the sum of the two filters' delays, a whole number of samples: a click
// comes out exactly getLatencyInSamples() later, whichever sample of a pair it falls on.
class HalfBandRoundTrip
{
public:
    static constexpr int maxChannels = 2;

    // Designs the filters and sizes the buffers for blocks of up to maxBlockSize samples.
    void prepare(int maxBlockSize);
    // Clears the filter memories and starts on the first sample of a pair.
    void reset() noexcept;
    // Clears the filter memories only; the pair phase stays.
    void clearMemories() noexcept;
    int getLatencyInSamples() const noexcept;
    // The largest magnitude the filter memories hold.
    float largestHeld() const noexcept;
    // What process() does to the pair phase for numSamples of silence through silent memories,
    // without the filters; answers how many half-rate samples the stage would have had.
    int skipSilence(int numSamples) noexcept;

    // Replaces the block (numChannels <= maxChannels) by its trip through the half rate, on which
    // stage(float* const* channels, int numChannels, int numSamples) works in place.
    template <typename Stage>
    void process(float* const* channels, int numChannels, int numSamples, Stage&& stage)
    {
        if (numSamples <= 0 || numChannels <= 0)
            return;
        const int halfRateSamples = decimate(channels, numChannels, numSamples);
        float* halfRate[maxChannels] = {halfRateBuffers[0].data(), halfRateBuffers[1].data()};
        stage(halfRate, numChannels, halfRateSamples);
        interpolate(channels, numChannels, numSamples, halfRateSamples);
    }

private:
    // A delay line that keeps its last `length` samples contiguous: each sample is written twice,
    // `length` apart, so newest(k) never wraps.
    struct History
    {
        std::vector<float> samples;
        int length = 0;
        int write = 0;

        void resize(int newLength);
        void clear() noexcept;
        void push(float x) noexcept;
        // The sample pushed k samples ago (0: the newest), k < length.
        float newest(int k) const noexcept { return samples[static_cast<std::size_t>(write + length - k)]; }
    };

    int decimate(float* const* channels, int numChannels, int numSamples) noexcept;
    void interpolate(float* const* channels, int numChannels, int numSamples, int halfRateSamples) noexcept;

    // Decimator: taps of even index and the centre tap (all others are zero in a half-band filter).
    std::vector<float> decimatorTaps;
    float decimatorCentreTap = 0.5f;
    int decimatorCentre = 0;
    // Interpolator, as a polyphase pair: the even output sums the even taps (doubled to keep the
    // gain at 1); the odd output is the centre tap alone, a delayed copy of the input.
    std::vector<float> interpolatorEvenTaps;
    int interpolatorCentre = 0;

    std::array<History, maxChannels> decimatorInput;
    std::array<History, maxChannels> interpolatorInput;
    std::array<std::vector<float>, maxChannels> halfRateBuffers;
    std::array<float, maxChannels> heldBack{};
    bool secondOfPairNext = false;
    bool holdingBack = true;
};
