// Aliasing of the whole plug-in: a 5 kHz sine at -6 dBFS and full drive, at the host rates where the
// networks run oversampled. A network at 88.2 or 96 kHz folds its harmonics above Nyquist back into
// the audible band as inharmonic whistles; the worst such component is measured against the
// fundamental.
#include "processor/PluginProcessor.h"

#include "ProcessorHarness.h"

#include <juce_dsp/juce_dsp.h>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace
{
constexpr int fftOrder = 15;
constexpr int fftSize = 1 << fftOrder;
constexpr int blockSize = 512;
constexpr double toneHz = 5000.0;
constexpr int guardBins = 12; // the window's main lobe and leakage around each harmonic

// Worst inharmonic component in dB relative to the fundamental, from a Blackman-Harris windowed
// spectrum (side lobes below -92 dB). Everything more than guardBins away from DC and from every
// harmonic below Nyquist counts as inharmonic.
double worstInharmonicDbc(const std::vector<float>& x, double sampleRate)
{
    std::vector<float> data(2 * fftSize, 0.0f);
    for (int n = 0; n < fftSize; ++n)
    {
        const double p = 2.0 * std::numbers::pi * n / (fftSize - 1);
        const double w =
            0.35875 - 0.48829 * std::cos(p) + 0.14128 * std::cos(2 * p) - 0.01168 * std::cos(3 * p);
        data[static_cast<size_t>(n)] = static_cast<float>(w * x[x.size() - fftSize + static_cast<size_t>(n)]);
    }
    juce::dsp::FFT(fftOrder).performFrequencyOnlyForwardTransform(data.data());

    const double binHz = sampleRate / fftSize;
    const int fundamentalBin = static_cast<int>(std::round(toneHz / binHz));
    double fundamental = 0.0, worst = 0.0;
    for (int bin = fundamentalBin - guardBins; bin <= fundamentalBin + guardBins; ++bin)
        fundamental = std::max(fundamental, static_cast<double>(data[static_cast<size_t>(bin)]));
    for (int bin = guardBins; bin < fftSize / 2; ++bin)
    {
        const double f = bin * binHz;
        const double nearestHarmonic = std::round(f / toneHz) * toneHz;
        if (std::abs(f - nearestHarmonic) > guardBins * binHz)
            worst = std::max(worst, static_cast<double>(data[static_cast<size_t>(bin)]));
    }
    return 20.0 * std::log10(worst / fundamental);
}

struct AliasingCase
{
    const char* model;
    bool overdrive, zener;
    double sampleRate;
    double maxDbc;
};

// The clean models, and the overdrive models at 44.1 kHz, hold the product's goal (-50 dBc). The rest hold
// what the shipped networks reach, still short of the goal: these bars keep a retrained model from
// getting worse and are tightened as anti-aliasing training gets there.
const AliasingCase cases[] = {
    {"overdrive", true, false, 44100.0, -50.0},      {"overdrive", true, false, 48000.0, -44.0},
    {"clean", false, false, 44100.0, -50.0},         {"clean", false, false, 48000.0, -50.0},
    {"overdrive_zener", true, true, 44100.0, -50.0}, {"overdrive_zener", true, true, 48000.0, -40.0},
    {"clean_zener", false, true, 44100.0, -50.0},    {"clean_zener", false, true, 48000.0, -50.0},
};

class WholePluginAliasing : public ::testing::TestWithParam<AliasingCase>
{
};

TEST_P(WholePluginAliasing, WorstInharmonicComponentOfAFiveKilohertzSine)
{
    const auto& c = GetParam();
    ProcessorHarness h;
    h.set("drive", 1.0f);
    h.set("overdriveSwitch", c.overdrive ? 1.0f : 0.0f);
    h.set("zenerSwitch", c.zener ? 1.0f : 0.0f);
    h.prepare(c.sampleRate, blockSize);

    const int length = fftSize + static_cast<int>(c.sampleRate); // a second to settle
    std::vector<float> tone(static_cast<size_t>(length));
    for (int n = 0; n < length; ++n)
        tone[static_cast<size_t>(n)] =
            0.5f * static_cast<float>(std::sin(2.0 * std::numbers::pi * toneHz * n / c.sampleRate));
    const auto out = h.run({tone, tone}, blockSize);

    const double dbc = worstInharmonicDbc(out[0], c.sampleRate);
    std::cout << c.model << " at " << c.sampleRate << " Hz: worst inharmonic component " << dbc << " dBc\n";
    EXPECT_LE(dbc, c.maxDbc);
}

INSTANTIATE_TEST_SUITE_P(Models, WholePluginAliasing, ::testing::ValuesIn(cases),
                         [](const auto& testInfo)
                         {
                             return std::string(testInfo.param.model) + "_" +
                                    std::to_string(static_cast<int>(testInfo.param.sampleRate));
                         });
} // namespace
