#pragma once

#include <array>
#include <vector>

// 2x oversampling with half-band FIR filters: the arithmetic of JUCE's 2x equiripple oversampler at
// maximum quality (juce::dsp::Oversampling, filterHalfBandFIREquiripple), sample for sample, without
// its cost. JUCE's stage shifts its whole filter memory by one pair per sample and sums each output
// in one long chain of dependent additions; here the inputs stay in a flat history that moves once
// per block, and eight consecutive outputs are summed side by side (each in JUCE's order of
// additions, so the results are bit-identical where the compiler does not fuse multiply and add;
// this file is built without fusing).
class HalfBandOversampler
{
public:
    static constexpr int maxChannels = 2;

    // Designs the filters and sizes the buffers for blocks of up to maxBlockSize samples at the
    // lower rate.
    void prepare(int numChannels, int maxBlockSize);
    // Clears the filter memories.
    void reset() noexcept;
    // The largest magnitude the filter memories hold.
    float largestHeld() const noexcept;
    // JUCE's figure for the same oversampler: half the two filters' orders, in samples at the
    // lower rate, rounded down.
    int getLatencyInSamples() const noexcept;

    // Up-samples numSamples samples of each channel into the oversampled buffers (2 * numSamples
    // samples), which upChannel(c) returns for the stage to work on in place.
    void processSamplesUp(const float* const* channels, int numChannels, int numSamples) noexcept;
    float* upChannel(int channel) noexcept { return upBuffers[static_cast<std::size_t>(channel)].data(); }
    // Down-samples the oversampled buffers back into numSamples samples of each channel.
    void processSamplesDown(float* const* channels, int numChannels, int numSamples) noexcept;

private:
    // A filter's memory as a flat history: `length` old inputs, then the block's. The block's
    // inputs go after the old ones; after the block the newest `length` slide to the front.
    struct History
    {
        std::vector<float> samples;
        int length = 0;

        void prepare(int newLength, int maxBlockSize);
        void clear() noexcept;
        float* block() noexcept { return samples.data() + length; }
        void keepNewest(int numSamples) noexcept;
    };

    // out[i] = sum over the taps of (in[i - near] + in[i - far]) * tap, in the taps' order.
    struct SymmetricTaps
    {
        std::vector<float> taps;
        std::vector<int> nearLag;
        std::vector<int> farLag;
    };
    static float convolveOne(const SymmetricTaps& filter, const float* newest) noexcept;
    static void convolve(const SymmetricTaps& filter, const float* newestFirst, float* out, int count,
                         int outputStride) noexcept;

    SymmetricTaps upTaps;
    float upCentreTap = 0.0f;
    int upCentreLag = -1; // -1: JUCE's odd output reads a slot that is always zero

    SymmetricTaps downTaps;
    float downCentreTap = 0.0f;
    int downOddLag = 0;

    int filterOrderSum = 0;
    std::array<History, maxChannels> upInput;  // twice each input sample
    std::array<History, maxChannels> downEven; // the even oversampled samples
    std::array<History, maxChannels> downOdd;  // the odd oversampled samples
    std::array<std::vector<float>, maxChannels> upBuffers;
};
