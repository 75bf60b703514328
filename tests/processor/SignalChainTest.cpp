/*
 * Tests the processor's whole chain through ProcessorHarness: the oversampling octaves and the
 * latency reported at each host rate, bit-exact bypass, a dry path at mix zero that is aligned
 * with the wet path, 20 ms trim ramps, a meter measured on a fixed grid of steps, thresholds below
 * which parameter moves leave the output bit-identical, the filters, and unusual block sizes. Each
 * test builds fresh harnesses, writes parameters with set before or after prepare, and feeds
 * stereo input in host-sized blocks with run. Many tests compare two harnesses fed the same input
 * that differ in a single setting or call.
 */
#include "ProcessorHarness.h"

#include <gtest/gtest.h>

namespace
{
// Host block size for the tests that do not study block sizes.
constexpr int kBlock = 512;

// Both channels get the same samples, so the two output channels can be compared with each other.
std::vector<std::vector<float>> stereo(const std::vector<float>& x)
{
    return {x, x};
}
} // namespace

TEST(SignalChain, RunsTheNetworksNearTheirTrainingRateAndReportsTheLatency)
{
    // Octaves up (1) or down (-1) to the rate the networks run at.
    const std::tuple<double, int> cases[] = {{44100.0, 1},   {48000.0, 1}, {50000.0, 1},
                                             {88200.0, 0},   {96000.0, 0}, {176400.0, -1},
                                             {192000.0, -1}, {22050.0, 1}, {384000.0, -1}};
    for (const auto& [rate, octaves] : cases)
    {
        ProcessorHarness h;
        h.prepare(rate, kBlock);
        EXPECT_EQ(h.processor.oversamplingActive, octaves) << rate;
        // Only resampling adds delay; at 88.2 and 96 kHz the networks run at the host rate and the
        // reported latency is zero.
        if (octaves != 0)
            EXPECT_GT(h.processor.getLatencySamples(), 0) << rate;
        else
            EXPECT_EQ(h.processor.getLatencySamples(), 0) << rate;
    }
}

TEST(SignalChain, LatencyFollowsTheSampleRateAcrossPrepares)
{
    ProcessorHarness h;
    h.prepare(48000.0, kBlock);
    const int oversampledLatency = h.processor.getLatencySamples();
    // prepare recomputes the latency. 44.1 kHz runs one octave up like 48 kHz with the same block
    // size, so it reports the same value.
    h.prepare(96000.0, kBlock);
    EXPECT_EQ(h.processor.getLatencySamples(), 0);
    h.prepare(44100.0, kBlock);
    EXPECT_EQ(h.processor.getLatencySamples(), oversampledLatency);
}

TEST(SignalChain, BypassIsBitExactEvenDuringAModelSwitch)
{
    ProcessorHarness h;
    h.set("drive", 0.8f);
    h.prepare(48000.0, kBlock);
    const auto input = sine(110.0, 48000.0, kBlock * 4);
    h.run(stereo(input), kBlock);

    h.set("overdriveSwitch", 1.0f); // starts a switch sequence...
    h.run(stereo(sine(110.0, 48000.0, kBlock)), kBlock);
    // Read before bypass so that the check below shows a bypassed block leaves the meter
    // untouched.
    const float meterBefore = h.processor.meterLevel.load();

    h.set("bypass", 1.0f); // ...that bypass must not leak into
    const auto bypassed = h.run(stereo(input), kBlock);
    // Vector equality compares every sample exactly, so the model switch must not add even a
    // rounding difference.
    EXPECT_EQ(bypassed[0], input);
    EXPECT_EQ(bypassed[1], input);
    EXPECT_EQ(h.processor.meterLevel.load(), meterBefore);
}

TEST(SignalChain, MixZeroIsTheTrimmedDrySignalAlignedWithTheWetPath)
{
    constexpr double rate = 48000.0;
    ProcessorHarness h;
    h.set("mix", 0.0f);
    h.set("inputTrim", 6.0f);
    h.set("outputTrim", -3.0f);
    h.set("drive", 1.0f);
    h.set("tone", 10.0f);
    h.set("lowpassFreq", 9000.0f);
    h.prepare(rate, kBlock);

    const int length = kBlock * 40;
    const auto input = sine(997.0, rate, length, 0.3f);
    const auto output = h.run(stereo(input), kBlock);

    // Reference: the same oversampler type, alone, on the trimmed input.
    juce::dsp::Oversampling<float> aligner(1, 1, juce::dsp::Oversampling<float>::filterHalfBandFIREquiripple,
                                           true, false);
    // One channel, one 2x stage, equiripple half-band FIR at maximum quality, sent up and straight
    // back down: the result is the filters' delay and response alone. The length of 40 blocks
    // means every chunk below is exactly kBlock.
    aligner.initProcessing(kBlock);
    const float inGain = juce::Decibels::decibelsToGain(6.0f);
    const float outGain = juce::Decibels::decibelsToGain(-3.0f);
    std::vector<float> expected(input);
    // Input trim is applied before alignment, and the output trim is applied in the comparison.
    for (auto& x : expected)
        x *= inGain;
    for (int start = 0; start < length; start += kBlock)
    {
        float* channel = expected.data() + start;
        // The block wraps the vector in place, so expected ends up holding the aligned signal.
        juce::dsp::AudioBlock<float> block(&channel, 1, kBlock);
        aligner.processSamplesUp(block);
        aligner.processSamplesDown(block);
    }

    // After the 20 ms ramps and the filter memory have settled, the output is the aligned dry signal.
    for (int n = 4 * kBlock; n < length; ++n)
    {
        // Checking starts 2048 samples (about 43 ms) in, well past the 20 ms ramps; 2e-5 leaves
        // room for rounding in the gains and filters.
        ASSERT_NEAR(output[0][size_t(n)], outGain * expected[size_t(n)], 2e-5f) << n;
        // Identical inputs must give bit-identical channels.
        ASSERT_EQ(output[1][size_t(n)], output[0][size_t(n)]) << n;
    }
}

struct TrimRampCase
{
    const char* parameter;
    double sampleRate;
};

class TrimRamps : public ::testing::TestWithParam<TrimRampCase>
{
};

// A +6 dB jump takes floor(0.02 fs) frames, linearly, the same on both channels.
TEST_P(TrimRamps, JumpRampsOverTwentyMilliseconds)
{
    const auto c = GetParam();
    // floor(0.02 fs): 1920 frames at 96 kHz and 960 at 48 kHz.
    const int steps = static_cast<int>(0.02 * c.sampleRate);
    auto runWith = [&](float trimDb)
    {
        ProcessorHarness h;
        h.set("mix", 0.0f); // without oversampling the dry path passes the input unchanged
        // Blocks of twice the ramp length, so the measured run is a single block that holds the
        // whole ramp and its settled tail.
        h.prepare(c.sampleRate, steps * 2);
        h.run(stereo(std::vector<float>(size_t(steps) * 4, 0.0f)), steps * 2); // let the mix ramp settle
        h.set(c.parameter, trimDb);
        return h.run(stereo(std::vector<float>(size_t(steps) * 2, 0.25f)), steps * 2);
    };
    // Dividing the jumped run by the flat run frame by frame leaves only the gain that the jump
    // adds.
    const auto flat = runWith(0.0f);
    const auto jumped = runWith(6.0f);
    const float target = juce::Decibels::decibelsToGain(6.0f);
    const auto gainAt = [&](int frame, int channel)
    { return jumped[size_t(channel)][size_t(frame)] / flat[size_t(channel)][size_t(frame)]; };

    // At 96 kHz: the target is about 1.9953, and after 960 of 1920 increments the gain is 1 + 960
    // × 0.9953 / 1920 ≈ 1.4976. Frame steps/2 − 1 already carries 960 increments, so the first
    // frame of the block takes the first one.
    const float halfway = 1.0f + (steps / 2) * (target - 1.0f) / float(steps);
    for (int channel : {0, 1})
    {
        EXPECT_NEAR(gainAt(steps / 2 - 1, channel), halfway, 1e-4f);
        EXPECT_NEAR(gainAt(steps - 1, channel), target, 1e-4f);
        // After the ramp the gain holds at the target up to the end of the block.
        EXPECT_NEAR(gainAt(2 * steps - 1, channel), target, 1e-4f);
    }
}

INSTANTIATE_TEST_SUITE_P(InputAndOutputTrim, TrimRamps,
                         ::testing::Values(TrimRampCase{"inputTrim", 96000.0},
                                           TrimRampCase{"outputTrim", 96000.0},
                                           TrimRampCase{"outputTrim", 48000.0}),
                         [](const auto& info) {
                             // Names such as inputTrim96000 keep the instances apart.
                             return std::string(info.param.parameter) +
                                    std::to_string(int(info.param.sampleRate));
                         });

// The meter takes the RMS of each step of the processor's grid (1024 samples at 96 kHz), however
// the host cuts its blocks.
TEST(SignalChain, MeterSmoothsTheRmsOfEachStep)
{
    // 96000 / 1024 = 93.75 Hz, so a multiple of it puts whole periods in each step, and each
    // step's RMS of the full-scale sine is 1/√2 ≈ 0.707. Blocks of 100 do not divide 1024, so
    // steps straddle host blocks.
    constexpr int step = 1024;
    constexpr int block = 100;
    ProcessorHarness h;
    h.set("mix", 0.0f);
    h.prepare(96000.0, block);
    const auto fullScale = sine(93.75 * 11, 96000.0, step * 8, 1.0f); // 11 whole periods per step
    h.run(stereo(fullScale), block);                                  // mix ramp settles on the dry signal

    // The 8192 samples already run are eight whole steps, so the run below starts on a step
    // boundary.
    h.processor.meterLevel.store(0.0f);
    const auto part = [&](int from, int to)
    { return stereo(std::vector<float>(fullScale.begin() + from, fullScale.begin() + to)); };
    // 1023 samples is one short of a step, so no step completes yet.
    h.run(part(0, step - 1), block);
    EXPECT_EQ(h.processor.meterLevel.load(), 0.0f) << "a step is measured whole";
    h.run(part(step - 1, step), block);
    // The expected values fit a meter that moves 70% of the way to each step's RMS: 0.7 × 0.707 ≈
    // 0.495 from zero, then 0.495 + 0.7 × (0.707 − 0.495) ≈ 0.643.
    EXPECT_NEAR(h.processor.meterLevel.load(), 0.495f, 0.001f);
    h.run(part(0, step), block);
    EXPECT_NEAR(h.processor.meterLevel.load(), 0.643f, 0.001f);
}

TEST(SignalChain, EmptyBlocksLeaveTheMeterAlone)
{
    ProcessorHarness h;
    h.prepare(48000.0, kBlock);
    h.run(stereo(sine(220.0, 48000.0, kBlock * 2)), kBlock);
    const float before = h.processor.meterLevel.load();
    juce::AudioBuffer<float> empty(2, 0);
    // A zero-length block must leave the meter reading exactly as it was.
    h.process(empty);
    EXPECT_EQ(h.processor.meterLevel.load(), before);
}

// Two identical processors; one gets a parameter change after the first half. The outputs must
// stay bit-identical when the change should be ignored and must differ when it should not.
struct ChangeCase
{
    const char* name;
    const char* parameter;
    float from;
    float to;
    bool audible;
};

class IgnoredAndHeardChanges : public ::testing::TestWithParam<ChangeCase>
{
};

TEST_P(IgnoredAndHeardChanges, ChangeIsHeardOnlyBeyondItsThreshold)
{
    const auto c = GetParam();
    const auto input = sine(45.0, 48000.0, kBlock * 8, 0.3f);
    const auto firstHalf = std::vector<float>(input.begin(), input.begin() + kBlock * 4);
    const auto secondHalf = std::vector<float>(input.begin() + kBlock * 4, input.end());
    // A fresh harness for each run, so both runs are identical up to the moment the new value is
    // written.
    auto runPair = [&](bool change)
    {
        ProcessorHarness h;
        h.set(c.parameter, c.from);
        h.prepare(48000.0, kBlock);
        h.run(stereo(firstHalf), kBlock);
        if (change)
            h.set(c.parameter, c.to);
        return h.run(stereo(secondHalf), kBlock);
    };
    const auto unchanged = runPair(false);
    const auto changed = runPair(true);
    // Vector inequality is exact, so any difference in any sample counts as heard.
    EXPECT_EQ(changed != unchanged, c.audible) << c.name;
}

// Each pair brackets one threshold: the smaller move must leave the output bit-identical, and the
// one just beyond it must change it.
INSTANTIATE_TEST_SUITE_P(
    Thresholds, IgnoredAndHeardChanges,
    ::testing::Values(
        ChangeCase{"tone by 0.01 (t by 0.001)", "tone", 5.0f, 5.01f, false},
        ChangeCase{"tone by 0.2 (t by 0.02)", "tone", 5.0f, 5.2f, true},
        ChangeCase{"high-pass 20 to 21 Hz stays off", "highpassFreq", 20.0f, 21.0f, false},
        ChangeCase{"high-pass 20 to 22 Hz switches in", "highpassFreq", 20.0f, 22.0f, true},
        ChangeCase{"low-pass 20000 to 19900 Hz stays off", "lowpassFreq", 20000.0f, 19900.0f, false},
        ChangeCase{"low-pass 20000 to 19899 Hz switches in", "lowpassFreq", 20000.0f, 19899.0f, true}),
    [](const auto& info)
    {
        // gtest names allow only letters, digits and underscores, so every other character becomes
        // '_'.
        std::string name = info.param.name;
        for (auto& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

TEST(SignalChain, HighpassAttenuatesBelowItsCutoff)
{
    ProcessorHarness h;
    h.set("highpassFreq", 500.0f);
    // Auto gain is off in both harnesses, so any level difference comes from the filter alone.
    h.set("autoGain", 0.0f);
    h.prepare(96000.0, kBlock);
    const auto low = h.run(stereo(sine(60.0, 96000.0, 96000, 0.05f)), kBlock);
    ProcessorHarness open;
    open.set("autoGain", 0.0f);
    open.prepare(96000.0, kBlock);
    const auto reference = open.run(stereo(sine(60.0, 96000.0, 96000, 0.05f)), kBlock);
    // 60 Hz is more than three octaves below 500 Hz: a 12 dB/octave filter takes > 30 dB off.
    EXPECT_LT(rms(low[0], 48000), rms(reference[0], 48000) * 0.04);
}

TEST(SignalChain, BlocksLongerThanAnnouncedSoundLikeTheAnnouncedSize)
{
    const auto input = sine(220.0, 48000.0, 8192, 0.4f);
    ProcessorHarness asAnnounced;
    asAnnounced.prepare(48000.0, 256);
    ProcessorHarness oversized;
    oversized.prepare(48000.0, 256);
    const auto expected = asAnnounced.run(stereo(input), 256);
    const auto output = oversized.run(stereo(input), 4096);
    EXPECT_EQ(output, expected);
    // A nonzero level rules out the two outputs matching only because both are silent.
    EXPECT_GT(rms(output[0], 4096), 0.01);
}

TEST(SignalChain, NonPositiveBlockSizeStillPrepares)
{
    ProcessorHarness h;
    // A block size of zero is announced, and blocks of 300 samples follow.
    h.prepare(48000.0, 0);
    const auto output = h.run(stereo(sine(220.0, 48000.0, 12000)), 300);
    for (float y : output[0])
        ASSERT_TRUE(std::isfinite(y));
    EXPECT_GT(rms(output[0], 6000), 0.01) << "after the start-up model switch (nine steps, 96 ms)";
}

TEST(SignalChain, LowSampleRatesKeepTheLowpassBelowNyquist)
{
    ProcessorHarness h;
    h.set("lowpassFreq", 19000.0f);
    // At 22050 Hz the Nyquist frequency is 11025 Hz, below the requested 19000 Hz lowpass, yet the
    // output must stay finite and audible.
    h.prepare(22050.0, kBlock);
    const auto output = h.run(stereo(sine(440.0, 22050.0, 22050)), kBlock);
    for (float y : output[0])
        ASSERT_TRUE(std::isfinite(y));
    EXPECT_GT(rms(output[0], 11025), 0.01);
}
