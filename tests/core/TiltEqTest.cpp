/*
 * Checks TiltEq in three ways. It compares the low- and high-shelf coefficients with expected
 * values at 48 kHz, and measures the gain at three frequencies with the tilt set fully bright. It
 * also checks that a position near the centre gives identity sections and that a tiny move leaves
 * the coefficients as they were. measuredGainDb runs a one-second sine through the filter and
 * compares output power with input power.
 */
#include "core/TiltEq.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace
{
// Steady-state gain in dB of the tilt EQ for a sine, measured by running it.
double measuredGainDb(vor38::TiltEq& eq, double frequency, double sampleRate)
{
    const int length = static_cast<int>(sampleRate); // one second: the 150 Hz shelf settles
    std::vector<float> x(static_cast<size_t>(length));
    for (int n = 0; n < length; ++n)
        x[size_t(n)] = static_cast<float>(std::sin(2.0 * std::numbers::pi * frequency * n / sampleRate));
    auto y = x;
    float* channels[1] = {y.data()};
    eq.process(channels, 1, length);
    double in = 0.0, out = 0.0;
    // Only the second half is measured, so the filter's start-up transient does not enter the
    // ratio.
    for (size_t n = size_t(length) / 2; n < size_t(length); ++n)
    {
        in += double(x[n]) * x[n];
        out += double(y[n]) * y[n];
    }
    // A power ratio of 0.5 gives about -3 dB, and a ratio of 2 gives about +3 dB.
    return 10.0 * std::log10(out / in);
}
} // namespace

TEST(TiltEq, ShelvesMatchTheCookbookAt48kHz)
{
    const auto low = vor38::TiltEq::lowShelf(48000.0, 150.0, -6.0);
    const auto high = vor38::TiltEq::highShelf(48000.0, 6000.0, 6.0);
    // A 150 Hz shelf cutting 6 dB and a 6 kHz shelf boosting 6 dB. The 5e-5 tolerance suits values
    // given to five decimals.
    const double expectedLow[] = {0.99318, -1.95333, 0.96042, -1.95320, 0.95373};
    const double expectedHigh[] = {1.62789, -1.56394, 0.36850, -0.67597, 0.10842};
    const double actualLow[] = {low.b0, low.b1, low.b2, low.a1, low.a2};
    const double actualHigh[] = {high.b0, high.b1, high.b2, high.a1, high.a2};
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_NEAR(actualLow[i], expectedLow[i], 5e-5) << "low shelf coefficient " << i;
        EXPECT_NEAR(actualHigh[i], expectedHigh[i], 5e-5) << "high shelf coefficient " << i;
    }
}

TEST(TiltEq, FullBrightTiltsAroundOneKilohertz)
{
    vor38::TiltEq eq;
    eq.prepare(48000.0);
    eq.setPosition(1.0f);
    // Fully bright is expected to give -3 dB at 150 Hz, 0 dB at 1 kHz and +3 dB at 6 kHz, each
    // within 0.35 dB.
    const std::pair<double, double> cases[] = {{150.0, -3.0}, {1000.0, 0.0}, {6000.0, 3.0}};
    for (const auto& [frequency, expectedDb] : cases)
    {
        // Clears the filter state, so each frequency is measured from rest.
        eq.reset();
        EXPECT_NEAR(measuredGainDb(eq, frequency, 48000.0), expectedDb, 0.35) << frequency << " Hz";
    }
}

TEST(TiltEq, CentreAndTinyMovesLeaveTheSignalUntouched)
{
    vor38::TiltEq eq;
    eq.prepare(48000.0);
    eq.setPosition(0.0009f); // within the tolerance of the centre: identity sections
    const auto& low = eq.lowShelfCoefficients();
    EXPECT_EQ(low.b0, 1.0);
    EXPECT_EQ(low.a1, 0.0);

    eq.setPosition(0.5f);
    const auto before = eq.highShelfCoefficients().b0;
    // A 0.0009 move is expected to leave the coefficients untouched.
    eq.setPosition(0.5009f);
    EXPECT_EQ(eq.highShelfCoefficients().b0, before);
    // A 0.02 move is large enough to change them.
    eq.setPosition(0.52f);
    EXPECT_NE(eq.highShelfCoefficients().b0, before);
}
