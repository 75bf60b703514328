#include "HarmonicAnalysis.h"
#include "circuits/CircuitFactory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

namespace vor38::circuits::test
{
namespace
{

class CircuitRobustness : public ::testing::TestWithParam<std::string>
{
protected:
    void expectSolvedAndBounded(const std::vector<float>& x)
    {
        auto circuit = makeCircuit(GetParam());
        const auto y = renderAligned(*circuit, x);
        const auto stats = circuit->newtonStats();
        EXPECT_EQ(stats.failures, 0);
        EXPECT_LE(stats.worstIterations, 30);
        for (const float v : y)
        {
            ASSERT_TRUE(std::isfinite(v));
            ASSERT_LT(std::abs(v), 1.5f);
        }
    }
};

TEST_P(CircuitRobustness, NewtonConvergesForFullScaleNoise)
{
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> uniform(-1.0f, 1.0f);
    std::vector<float> x(96000);
    for (auto& v : x)
        v = uniform(rng);
    expectSolvedAndBounded(x);
}

TEST_P(CircuitRobustness, NewtonConvergesForFullScaleSteps)
{
    std::vector<float> x(96000);
    for (std::size_t n = 0; n < x.size(); ++n)
        x[n] = (n / 4800) % 2 == 0 ? 1.0f : -1.0f;
    expectSolvedAndBounded(x);
}

TEST_P(CircuitRobustness, HarmonicsAboveNyquistDoNotFoldBack)
{
    // 3.1 kHz at half scale: harmonics reach far past 48 kHz. Whatever is not a harmonic of 3.1 kHz
    // in the 96 kHz output is aliasing (or numerical noise). Without oversampling the overdrive shows
    // about -27 dB here.
    auto circuit = makeCircuit(GetParam());
    const auto y = renderAligned(*circuit, sine(3100.0, 0.5, 2.0));
    EXPECT_LT(HarmonicAnalysis(y, 3100.0).residualDb(), -55.0);
}

INSTANTIATE_TEST_SUITE_P(AllFour, CircuitRobustness,
                         ::testing::Values("overdrive", "clean", "overdrive_zener", "clean_zener"));

} // namespace
} // namespace vor38::circuits::test
