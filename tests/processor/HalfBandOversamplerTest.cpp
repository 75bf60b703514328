// Our 2x oversampler against JUCE's at maximum quality, whose sound the factory presets were voiced
// with: the same samples, bit for bit, up and back down, whatever the block lengths.
#include "processor/HalfBandOversampler.h"

#include <juce_dsp/juce_dsp.h>

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace
{
// Both oversamplers are prepared for 512 samples, and no pattern asks for more.
constexpr int kMaxBlock = 512;

struct BlockPattern
{
    const char* name;
    // Each block takes the next length in turn, clipped to what is left of the input.
    std::vector<int> lengths; // repeated until the input is used up
    int numChannels;
};

class HalfBandOversamplerVsJuce : public ::testing::TestWithParam<BlockPattern>
{
};

// Noise with a few loud transients and stretches of exact silence.
std::vector<std::vector<float>> testSignal(int numChannels, int length)
{
    // A fixed seed gives every run the same signal; channels draw one after another from the
    // generator, so they differ.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> noise(-0.5f, 0.5f);
    std::vector<std::vector<float>> channels(static_cast<size_t>(numChannels));
    for (auto& channel : channels)
    {
        channel.resize(static_cast<size_t>(length));
        // Samples 600 to 899, 1500 to 1799 and so on (every third 300-sample stretch) are exact
        // zeros, and every 97th sample is doubled, reaching up to 1.
        for (int n = 0; n < length; ++n)
            channel[static_cast<size_t>(n)] =
                (n / 300) % 3 == 2 ? 0.0f : noise(rng) * (n % 97 == 0 ? 2.0f : 1.0f);
    }
    return channels;
}

TEST_P(HalfBandOversamplerVsJuce, UpAndDownGiveJucesSamplesExactly)
{
    const auto& pattern = GetParam();
    const int numChannels = pattern.numChannels;
    const int length = 6000;
    auto ours = testSignal(numChannels, length);
    // Both copies start identical and are processed in place, so the final comparison is between
    // the two outputs.
    auto theirs = ours;

    HalfBandOversampler oversampler;
    oversampler.prepare(numChannels, kMaxBlock);
    // One stage (2x), equiripple half-band FIR, maximum quality on, integer latency off.
    juce::dsp::Oversampling<float> reference(static_cast<size_t>(numChannels), 1,
                                             juce::dsp::Oversampling<float>::filterHalfBandFIREquiripple,
                                             true, false);
    reference.initProcessing(kMaxBlock);
    // Latencies must agree before any sample comparison means anything.
    ASSERT_EQ(oversampler.getLatencyInSamples(), static_cast<int>(reference.getLatencyInSamples()));

    // A memoryless curve between the two halves, so the down-sampler sees what a drive makes.
    const auto shape = [](float* samples, int count)
    {
        for (int n = 0; n < count; ++n)
            samples[n] = std::tanh(3.0f * samples[n]);
    };

    size_t next = 0;
    for (int start = 0; start < length; ++next)
    {
        // E.g. {13, 29, 2} uses 44 samples per cycle; 136 cycles cover 5984, leaving 16, taken as
        // 13 and then 3.
        const int blockLength = std::min(pattern.lengths[next % pattern.lengths.size()], length - start);
        // Pointers offset to start let both sides process this slice of the buffers in place.
        std::vector<float*> ourPointers, theirPointers;
        for (int c = 0; c < numChannels; ++c)
        {
            ourPointers.push_back(ours[static_cast<size_t>(c)].data() + start);
            theirPointers.push_back(theirs[static_cast<size_t>(c)].data() + start);
        }
        juce::dsp::AudioBlock<float> theirBlock(theirPointers.data(), static_cast<size_t>(numChannels),
                                                static_cast<size_t>(blockLength));
        auto theirUp = reference.processSamplesUp(theirBlock);
        oversampler.processSamplesUp(ourPointers.data(), numChannels, blockLength);
        for (int c = 0; c < numChannels; ++c)
        {
            const float* theirSamples = theirUp.getChannelPointer(static_cast<size_t>(c));
            const float* ourSamples = oversampler.upChannel(c);
            // Up-sampling yields 2 * blockLength samples per channel, compared bit for bit, with
            // no tolerance.
            for (int n = 0; n < 2 * blockLength; ++n)
                ASSERT_EQ(ourSamples[n], theirSamples[n])
                    << "channel " << c << ", up sample " << 2 * start + n;
            // The same curve goes on both up-sampled buffers, so any mismatch after the
            // down-samplers comes from them alone.
            shape(theirUp.getChannelPointer(static_cast<size_t>(c)), 2 * blockLength);
            shape(oversampler.upChannel(c), 2 * blockLength);
        }
        // Down-sampling writes back over the input slice, which is what the final loop compares.
        reference.processSamplesDown(theirBlock);
        oversampler.processSamplesDown(ourPointers.data(), numChannels, blockLength);
        start += blockLength;
    }
    for (int c = 0; c < numChannels; ++c)
        for (int n = 0; n < length; ++n)
            ASSERT_EQ(ours[static_cast<size_t>(c)][static_cast<size_t>(n)],
                      theirs[static_cast<size_t>(c)][static_cast<size_t>(n)])
                << "channel " << c << ", sample " << n;
}

// After reset, silence in must give exact zeros up and down; any filter history left from the loud
// block would show as nonzero samples.
TEST(HalfBandOversampler, ResetForgetsEverythingItHeard)
{
    HalfBandOversampler oversampler;
    oversampler.prepare(1, kMaxBlock);
    auto loud = testSignal(1, kMaxBlock);
    float* pointer = loud[0].data();
    oversampler.processSamplesUp(&pointer, 1, kMaxBlock);
    oversampler.processSamplesDown(&pointer, 1, kMaxBlock);
    oversampler.reset();

    std::vector<float> silence(kMaxBlock, 0.0f);
    pointer = silence.data();
    oversampler.processSamplesUp(&pointer, 1, kMaxBlock);
    for (int n = 0; n < 2 * kMaxBlock; ++n)
        ASSERT_EQ(oversampler.upChannel(0)[n], 0.0f) << n;
    oversampler.processSamplesDown(&pointer, 1, kMaxBlock);
    // The down-sampler overwrote the silence buffer, so all 512 samples must still be zero.
    for (float sample : silence)
        ASSERT_EQ(sample, 0.0f);
}

// Patterns cover mono and stereo, single samples, short cycling lengths and ragged lengths up to
// 511.
INSTANTIATE_TEST_SUITE_P(BlockPatterns, HalfBandOversamplerVsJuce,
                         ::testing::Values(BlockPattern{"stereo512", {512}, 2},
                                           BlockPattern{"mono512", {512}, 1},
                                           BlockPattern{"singleSamples", {1}, 2},
                                           BlockPattern{"shorterThanTheLanes", {3, 5, 7}, 2},
                                           BlockPattern{"ragged", {8, 9, 511, 64, 1, 100, 17}, 2},
                                           BlockPattern{"shorterThanTheFilters", {13, 29, 2}, 1}),
                         [](const auto& info) { return std::string(info.param.name); });
} // namespace
