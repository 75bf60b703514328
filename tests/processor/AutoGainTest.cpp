/*
 * Tests the auto gain object alone and inside the whole processor. One step is measureInput on the
 * dry block, measureOutputAndApply on the processed block, then finishStep with the drive; settle
 * repeats that on a 1 kHz sine so the gain can converge on undoing the stage gain. The tests check
 * the converged gain and its limits, the drive-dependent fallback on silence, the starting levels,
 * the 50 ms ramp, steps without samples, and that the full processor's loudness stays within 6 dB
 * across drive settings.
 */
#include "ProcessorHarness.h"

#include <gtest/gtest.h>

namespace
{
using AutoGain = QuarvelAudioProcessor::AutoGainProcessor;
constexpr double kRate = 48000.0;
// 480 samples at 48 kHz make each step 10 ms.
constexpr int kBlock = 480;

// Feeds `steps` steps of a 1 kHz sine in, and the same sine times `stageGain` out, returning
// the gain the object applied to the last sample.
float settle(AutoGain& autoGain, float stageGain, int steps, float drive = 0.5f)
{
    const auto input = sine(1000.0, kRate, kBlock, 0.2f);
    // Output has its own buffer because measureOutputAndApply works on it in place, while the
    // input block is reused unchanged every step.
    std::vector<float> output(input.size());
    for (int b = 0; b < steps; ++b)
    {
        autoGain.measureInput(input.data(), kBlock);
        for (size_t n = 0; n < input.size(); ++n)
            output[n] = input[n] * stageGain;
        autoGain.measureOutputAndApply(output.data(), kBlock);
        // The gain only starts moving toward a new target once finishStep has closed the step.
        autoGain.finishStep(drive);
    }
    return autoGain.getCurrentGain();
}
} // namespace

TEST(AutoGain, CompensatesTheDriveStageGainWithinLimits)
{
    // Pairs of stage gain and expected settled gain: 2 gives 0.5 and 10 gives 0.1, the inverse;
    // 0.2 would need 5 but settles at 3, and 30 would need about 0.033 but settles at 0.1, so the
    // gain is held between 0.1 and 3.
    const std::tuple<float, float> cases[] = {{2.0f, 0.5f}, {10.0f, 0.1f}, {0.2f, 3.0f}, {30.0f, 0.1f}};
    for (const auto& [stageGain, expected] : cases)
    {
        AutoGain autoGain;
        autoGain.prepare(kRate, 0.5f);
        // 300 steps of 10 ms is 3 s of settling, and the tolerance is 1% of the expected gain.
        EXPECT_NEAR(settle(autoGain, stageGain, 300), expected, expected * 0.01f) << stageGain;
    }
}

TEST(AutoGain, SilenceFallsBackToADriveDependentGain)
{
    for (const float drive : {0.0f, 0.5f, 1.0f})
    {
        AutoGain autoGain;
        autoGain.prepare(kRate, drive);
        // Settling on signal first moves the gain away from its fallback, so the silence loop has
        // to bring it back.
        settle(autoGain, 2.0f, 100, drive);
        std::vector<float> silence(kBlock, 0.0f);
        for (int b = 0; b < 200; ++b)
        {
            autoGain.measureInput(silence.data(), kBlock);
            autoGain.measureOutputAndApply(silence.data(), kBlock);
            autoGain.finishStep(drive);
        }
        // Drive 0, 0.5 and 1 give 1, 0.65 and 0.3.
        EXPECT_NEAR(autoGain.getCurrentGain(), 1.0f - 0.7f * drive, 1e-5f) << drive;
    }
}

TEST(AutoGain, PrepareStartsFromQuietLevelsAndTheFallbackGain)
{
    AutoGain autoGain;
    autoGain.prepare(kRate, 1.0f);
    EXPECT_FLOAT_EQ(autoGain.getInputLevel(), 0.001f);
    EXPECT_FLOAT_EQ(autoGain.getOutputLevel(), 0.001f);
    // 0.3 is 1 - 0.7 * 1.0, the same fallback that silence leads to.
    EXPECT_FLOAT_EQ(autoGain.getCurrentGain(), 0.3f);
}

TEST(AutoGain, GainMovesOverFiftyMilliseconds)
{
    AutoGain autoGain;
    autoGain.prepare(kRate, 0.0f); // starts at gain 1
    const auto input = sine(1000.0, kRate, 2400, 0.2f);
    auto output = input;
    for (auto& y : output)
        y *= 4.0f;
    autoGain.measureInput(input.data(), 2400);
    autoGain.measureOutputAndApply(output.data(), 2400);
    EXPECT_EQ(autoGain.getCurrentGain(), 1.0f) << "the gain moves only once a step has been measured";

    // The first update targets a level ratio; the ramp reaches it after exactly 0.05 s = 2400 samples.
    autoGain.finishStep(0.0f);
    // The output call advances the ramp by its sample count; 2399 samples stop one short, and the
    // single sample after it lands exactly on the target.
    autoGain.measureOutputAndApply(output.data(), 2399);
    EXPECT_NE(autoGain.getCurrentGain(), autoGain.getTargetGain());
    autoGain.measureOutputAndApply(output.data(), 1);
    EXPECT_FLOAT_EQ(autoGain.getCurrentGain(), autoGain.getTargetGain());
}

TEST(AutoGain, StepsWithoutSamplesLeaveLevelsUnchanged)
{
    AutoGain autoGain;
    autoGain.prepare(kRate, 0.5f);
    settle(autoGain, 2.0f, 5);
    const float in = autoGain.getInputLevel();
    const float out = autoGain.getOutputLevel();
    // An empty block must count as no measurement, not as silence, so both levels keep their exact
    // values.
    autoGain.measureInput(nullptr, 0);
    autoGain.measureOutputAndApply(nullptr, 0);
    autoGain.finishStep(0.5f);
    EXPECT_EQ(autoGain.getInputLevel(), in);
    EXPECT_EQ(autoGain.getOutputLevel(), out);
}

TEST(AutoGain, ProcessorKeepsLoudnessSteadyAcrossDrive)
{
    // Turning the drive up adds saturation, not volume: output RMS moves far less than the drive.
    std::vector<double> levels;
    // Each drive gets a fresh harness and 2 s of a 220 Hz sine at amplitude 0.3.
    for (const float drive : {0.2f, 0.5f, 1.0f})
    {
        ProcessorHarness h;
        h.set("drive", drive);
        h.prepare(kRate, 512);
        const auto input = sine(220.0, kRate, 48000 * 2, 0.3f);
        const auto output = h.run({input, input}, 512);
        levels.push_back(rms(output[0], 48000));
    }
    // Each level must lie within 6 dB of the drive 0.5 level, roughly a factor of two in
    // amplitude.
    for (double level : levels)
        EXPECT_NEAR(20.0 * std::log10(level / levels[1]), 0.0, 6.0);
}
