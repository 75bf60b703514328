#include "core/SampleGrid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using vor38::SampleGrid;

namespace
{
struct GridCase
{
    double sampleRate;
    double samplesPerStep; // 512 at 48 kHz, scaled with the rate
    int longestStep;
};

class SampleGridSteps : public ::testing::TestWithParam<GridCase>
{
};
} // namespace

// Step k ends at sample floor(k * samplesPerStep): the steps never drift from their fixed duration.
TEST_P(SampleGridSteps, StepsEndAtWholeMultiplesOfTheirDuration)
{
    const auto c = GetParam();
    SampleGrid grid(c.sampleRate);
    EXPECT_EQ(grid.longestStep(), c.longestStep);
    long long position = 0;
    for (int k = 1; k <= 1000; ++k)
    {
        ASSERT_EQ(grid.positionInStep(), 0);
        position += grid.stepLength();
        ASSERT_EQ(position, static_cast<long long>(std::floor(k * c.samplesPerStep + 1e-9))) << "step " << k;
        ASSERT_LE(grid.stepLength(), c.longestStep);
        ASSERT_TRUE(grid.advance(grid.samplesToStepEnd()));
    }
}

INSTANTIATE_TEST_SUITE_P(Rates, SampleGridSteps,
                         ::testing::Values(GridCase{48000.0, 512.0, 512}, GridCase{96000.0, 1024.0, 1024},
                                           GridCase{192000.0, 2048.0, 2048}, GridCase{44100.0, 470.4, 471},
                                           GridCase{88200.0, 940.8, 941}, GridCase{176400.0, 1881.6, 1882}));

// Advancing in pieces ends the step exactly where advancing in one go does.
TEST(SampleGrid, PiecesEndTheStepOnItsLastSample)
{
    SampleGrid grid(44100.0);
    std::vector<int> ends;
    for (int n = 0; n < 2000; ++n)
        if (grid.advance(1))
            ends.push_back(n + 1);
    EXPECT_EQ(ends, (std::vector<int>{470, 940, 1411, 1881}));
    EXPECT_EQ(grid.positionInStep(), 2000 - 1881);

    grid.restart();
    EXPECT_EQ(grid.positionInStep(), 0);
    EXPECT_EQ(grid.samplesToStepEnd(), 470);
}
