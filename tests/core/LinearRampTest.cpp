/*
 * Checks LinearRamp, which moves from its current value to a target in equal increments over a
 * fixed number of steps. The step count comes from reset, either as a count or as a sample rate
 * and duration. The tests read values through getNextValue and skip, and watch isSmoothing. They
 * cover restarts, repeated targets, zero length, snapping on reset, and skip matching single
 * steps.
 */
#include "core/LinearRamp.h"

#include <gtest/gtest.h>
#include <vector>

using vor38::LinearRamp;

namespace
{

// Collects the next n values in order, advancing the ramp n times.
std::vector<float> take(LinearRamp& ramp, int n)
{
    std::vector<float> values;
    for (int i = 0; i < n; ++i)
        values.push_back(ramp.getNextValue());
    return values;
}

} // namespace

TEST(LinearRamp, ReachesTheTargetInTheGivenNumberOfSteps)
{
    LinearRamp ramp;
    ramp.reset(4);
    ramp.setCurrentAndTargetValue(0.0f);
    ramp.setTargetValue(1.0f);
    EXPECT_TRUE(ramp.isSmoothing());
    // Four steps of 0.25 reach 1.0 exactly, and further calls hold the target.
    EXPECT_EQ(take(ramp, 6), (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f, 1.0f, 1.0f}));
    EXPECT_FALSE(ramp.isSmoothing());
}

TEST(LinearRamp, SameTargetDoesNotRestartTheRamp)
{
    LinearRamp ramp;
    ramp.reset(4);
    ramp.setTargetValue(2.0f);
    // Going from 0 toward 2 over 4 steps, two steps leave the ramp at 1.0. Setting the same target
    // again keeps the remaining 1.5 and 2.0.
    take(ramp, 2);
    ramp.setTargetValue(2.0f);
    EXPECT_EQ(take(ramp, 3), (std::vector<float>{1.5f, 2.0f, 2.0f}));
}

TEST(LinearRamp, NewTargetRestartsFromTheCurrentValueOverTheFullLength)
{
    LinearRamp ramp;
    ramp.reset(4);
    ramp.setTargetValue(1.0f);
    take(ramp, 2); // 0.5
    // From 0.5, reaching -0.5 takes four fresh steps of 0.25, not the two left of the old ramp.
    ramp.setTargetValue(-0.5f);
    EXPECT_EQ(take(ramp, 4), (std::vector<float>{0.25f, 0.0f, -0.25f, -0.5f}));
    EXPECT_EQ(ramp.getCurrentValue(), -0.5f);
    EXPECT_EQ(ramp.getTargetValue(), -0.5f);
}

TEST(LinearRamp, ZeroLengthJumps)
{
    LinearRamp ramp;
    ramp.reset(0);
    ramp.setTargetValue(0.7f);
    EXPECT_FALSE(ramp.isSmoothing());
    EXPECT_EQ(ramp.getCurrentValue(), 0.7f);
    EXPECT_EQ(ramp.getNextValue(), 0.7f);
}

TEST(LinearRamp, LengthInSecondsIsFlooredToWholeSteps)
{
    struct Case
    {
        double sampleRate, seconds;
        int expectedSteps;
    };
    // 48000 × 0.02 = 960 and 44100 × 0.05 = 2205 are whole numbers; 1000 × 0.0025 = 2.5 drops to
    // 2.
    for (const auto& c : {Case{48000.0, 0.02, 960}, Case{44100.0, 0.05, 2205}, Case{1000.0, 0.0025, 2}})
    {
        LinearRamp ramp;
        ramp.reset(c.sampleRate, c.seconds);
        ramp.setTargetValue(1.0f);
        int steps = 0;
        while (ramp.isSmoothing())
        {
            ramp.getNextValue();
            ++steps;
        }
        EXPECT_EQ(steps, c.expectedSteps) << c.sampleRate << " Hz, " << c.seconds << " s";
    }
}

TEST(LinearRamp, ResetSnapsToTheTarget)
{
    LinearRamp ramp;
    ramp.reset(10);
    ramp.setTargetValue(1.0f);
    ramp.getNextValue();
    // Resetting mid-ramp ends smoothing and lands on the target 1.0, not on the first step's 0.1.
    ramp.reset(10);
    EXPECT_FALSE(ramp.isSmoothing());
    EXPECT_EQ(ramp.getCurrentValue(), 1.0f);
}

TEST(LinearRamp, SkipEqualsRepeatedSteps)
{
    // The counts cover none, part of, one short of, exactly and past the 8-step length.
    for (const int skipped : {0, 3, 7, 8, 20})
    {
        LinearRamp a, b;
        for (auto* r : {&a, &b})
        {
            r->reset(8);
            r->setTargetValue(4.0f);
        }
        const float skippedValue = a.skip(skipped);
        float stepped = b.getCurrentValue();
        for (int i = 0; i < skipped; ++i)
            stepped = b.getNextValue();
        EXPECT_FLOAT_EQ(skippedValue, stepped) << skipped;
        EXPECT_EQ(a.isSmoothing(), b.isSmoothing()) << skipped;
        EXPECT_FLOAT_EQ(a.getNextValue(), b.getNextValue()) << skipped;
    }
}
