/*
 * Runs the four circuit models in the parameter list through shared behavioural checks.
 * Quiet-signal distortion separates the clean family from the overdrive family, every model
 * saturates at full scale, none makes output from silence, and each settles after a loud burst.
 * Each render builds a new circuit from the parameter's name and passes the signal through
 * renderAligned, and HarmonicAnalysis measures the result over its last second. Two more tests
 * check the alignment itself and that the factory rejects an unknown name.
 */
#include "HarmonicAnalysis.h"
#include "circuits/CircuitFactory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>

namespace vor38::circuits::test
{
namespace
{

struct Character
{
    std::string name;
    bool clean; // below 2 % THD at amplitude 0.1, otherwise above 10 %
};

class CircuitCharacter : public ::testing::TestWithParam<Character>
{
protected:
    std::vector<float> render(const std::vector<float>& x)
    {
        // A fresh circuit per render, so state from one signal never carries into the next.
        auto circuit = makeCircuit(GetParam().name);
        return renderAligned(*circuit, x);
    }

    double thdAt(double amplitude)
    {
        // Two seconds of 1 kHz at 96 kHz; the analysis reads only the last second, after the start
        // has settled.
        return HarmonicAnalysis(render(sine(1000.0, amplitude, 2.0)), 1000.0).thd();
    }
};

TEST_P(CircuitCharacter, DistortionOfAQuietSineSeparatesTheFamilies)
{
    const double thd = thdAt(0.1);
    if (GetParam().clean)
        EXPECT_LT(thd, 0.02);
    else
        EXPECT_GT(thd, 0.10);
}

TEST_P(CircuitCharacter, SaturatesAtFullScale)
{
    // Small-signal gain: the output amplitude of the fundamental divided by the 0.01 input.
    const double quiet = HarmonicAnalysis(render(sine(1000.0, 0.01, 2.0)), 1000.0).amplitudes[1] / 0.01;
    // The full-scale gain must come in under quiet times 10^(-2/20), about 0.794.
    const auto loud = HarmonicAnalysis(render(sine(1000.0, 1.0, 2.0)), 1000.0);
    EXPECT_GT(loud.thd(), 0.10);
    // At least 2 dB of gain compression between -40 dBFS and full scale.
    EXPECT_LT(loud.amplitudes[1] / 1.0, quiet * std::pow(10.0, -2.0 / 20.0));
}

TEST_P(CircuitCharacter, SilenceInGivesSilenceOut)
{
    // 48000 zeros, half a second at 96 kHz; both extremes must be exactly zero, not merely small.
    const auto y = render(std::vector<float>(48000, 0.0f));
    EXPECT_EQ(*std::max_element(y.begin(), y.end()), 0.0f);
    EXPECT_EQ(*std::min_element(y.begin(), y.end()), 0.0f);
}

TEST_P(CircuitCharacter, SettlesToSilenceAfterALoudBurst)
{
    auto x = sine(110.0, 1.0, 0.5);
    // Appends 192000 zeros, two seconds, after the half-second 110 Hz burst. Only the last 9600
    // samples, a tenth of a second, are checked.
    x.resize(x.size() + 96000 * 2, 0.0f);
    const auto y = render(x);
    const auto tail = std::accumulate(y.end() - 9600, y.end(), 0.0f,
                                      [](float m, float v) { return std::max(m, std::abs(v)); });
    EXPECT_LT(tail, 1e-4f); // -80 dB after two seconds: nothing latches, no DC left behind
}

INSTANTIATE_TEST_SUITE_P(AllFour, CircuitCharacter,
                         ::testing::Values(Character{"overdrive", false}, Character{"clean", true},
                                           Character{"overdrive_zener", false},
                                           Character{"clean_zener", true}),
                         [](const auto& param) { return param.param.name; });

TEST(RenderAligned, RemovesTheResamplingDelay)
{
    // The clean boost is flat in phase across the audio band, so for a quiet 1.5 kHz tone burst its
    // aligned output correlates best with the input at lag 0.
    auto x = sine(1500.0, 0.002, 0.2);
    // Shapes the tone with a Gaussian centred on sample 9600 and about 200 samples wide, keeping
    // the burst well away from both ends.
    for (std::size_t n = 0; n < x.size(); ++n)
        x[n] *= static_cast<float>(std::exp(-std::pow((static_cast<double>(n) - 9600.0) / 200.0, 2.0)));
    auto circuit = makeCircuit("clean");
    const auto y = renderAligned(*circuit, x);
    int bestLag = 0;
    double best = -1e300;
    // Tries lags of ±40 samples. n runs from 100 to 100 short of the end, so n + lag stays at
    // least 60 samples inside the signal's length.
    for (int lag = -40; lag <= 40; ++lag)
    {
        double c = 0.0;
        for (std::size_t n = 100; n + 100 < x.size(); ++n)
            c += double(x[n]) * y[static_cast<std::size_t>(static_cast<int>(n) + lag)];
        if (c > best)
        {
            best = c;
            bestLag = lag;
        }
    }
    EXPECT_EQ(bestLag, 0);
}

TEST(CircuitFactory, KnowsExactlyTheFourModelNames)
{
    for (const auto name : circuitNames)
        EXPECT_NE(makeCircuit(name), nullptr) << name;
    // An unknown name yields nullptr rather than some default model.
    EXPECT_EQ(makeCircuit("fuzz"), nullptr);
}

} // namespace
} // namespace vor38::circuits::test
