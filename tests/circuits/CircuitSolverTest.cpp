#include "circuits/BracketedNewton.h"
#include "circuits/DiodePair.h"
#include "circuits/FourTimesOversampler.h"
#include "circuits/JunctionNode.h"
#include "circuits/LinearFeedback.h"
#include "circuits/ZenerClipPair.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <utility>

namespace vor38::circuits::test
{
namespace
{

TEST(BracketedNewton, FindsTheRootWhereAPlainNewtonStepWouldOverflow)
{
    // Far from the root the exponential overflows; the bracket keeps the iteration going.
    const auto g = [](double v) {
        return std::pair{v + 1e-9 * std::exp(v / 0.045) - 5.0, 1.0 + 1e-9 / 0.045 * std::exp(v / 0.045)};
    };
    const auto result = solveBracketed(g, 0.0, 5.0, 5.0, 1e-12);
    EXPECT_TRUE(result.converged);
    EXPECT_NEAR(g(result.root).first, 0.0, 1e-9);
    EXPECT_LT(result.iterations, 40);
}

TEST(JunctionNode, MatchesTheAnalyticRcChargeCurve)
{
    // Without a junction the node is a parallel RC fed by a constant current: V = iR (1 - e^(-t/RC)).
    constexpr double r = 10e3;
    constexpr double c = 10e-9;
    constexpr double fs = 384000.0;
    JunctionNode<LinearFeedback> node(c, r, fs, LinearFeedback{});
    double worst = 0.0;
    for (int n = 1; n <= 400; ++n)
    {
        const double v = node.step(1e-4);
        // The current switches on between samples 0 and 1, so the exact curve starts half a step late.
        const double exact = 1e-4 * r * (1.0 - std::exp(-(n - 0.5) / fs / (r * c)));
        worst = std::max(worst, std::abs(v - exact));
    }
    EXPECT_LT(worst, 1e-3); // volts, on a 1 V swing with RC = 39 samples
}

TEST(JunctionNode, DiodesLimitTheNodeVoltage)
{
    JunctionNode<DiodePair> node(51e-12, 301e3, 384000.0, DiodePair{});
    double peak = 0.0;
    for (int n = 0; n < 4000; ++n)
        peak = std::max(peak, node.step(1e-3)); // 1 mA would be 301 V across Rf alone
    EXPECT_GT(peak, 0.5);
    EXPECT_LT(peak, 1.0);
}

TEST(ZenerClipPair, ConductsOnlyAboveItsKneeAndSymmetrically)
{
    const ZenerClipPair z;
    EXPECT_LT(z.current(2.0), 1e-7);
    EXPECT_NEAR(z.current(2.85), 50e-6, 5e-6);
    EXPECT_DOUBLE_EQ(z.current(-2.85), -z.current(2.85));
    EXPECT_EQ(z.current(0.0), 0.0);
}

TEST(FourTimesOversampler, PassesTheAudioBandUnchangedAfterItsDelay)
{
    FourTimesOversampler os;
    std::array<double, 4> fine{};
    const double w = 2.0 * std::numbers::pi * 12000.0 / 96000.0;
    double worst = 0.0;
    for (int n = 0; n < 2000; ++n)
    {
        os.upsample(std::sin(w * n), fine);
        const double y = os.downsample(fine);
        if (n > 200)
            worst = std::max(
                worst,
                std::abs(y - std::sin(w * (n - static_cast<int>(FourTimesOversampler::latencySamples)))));
    }
    EXPECT_LT(worst, 1e-4);
}

TEST(FourTimesOversampler, RemovesContentThatWouldAliasIntoTheAudioBand)
{
    // A 70 kHz tone created at 384 kHz would fold to 26 kHz at 96 kHz.
    FourTimesOversampler os;
    std::array<double, 4> fine{};
    const double w = 2.0 * std::numbers::pi * 70000.0 / 384000.0;
    double peak = 0.0;
    for (int n = 0; n < 4000; ++n)
    {
        for (int p = 0; p < 4; ++p)
            fine[static_cast<std::size_t>(p)] = std::sin(w * (4 * n + p));
        const double y = os.downsample(fine);
        if (n > 200)
            peak = std::max(peak, std::abs(y));
    }
    EXPECT_LT(peak, 1e-4); // below -80 dB
}

} // namespace
} // namespace vor38::circuits::test
