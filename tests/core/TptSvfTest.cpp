/*
 * Tests the second-order filter's low-pass, high-pass and band-pass modes at 48 kHz by feeding
 * sines and measuring the steady-state peak gain. It checks the Butterworth -3 dB point and
 * slopes, that the band-pass peak equals the resonance, that the three outputs add back up to the
 * input, and that reset returns the filter to its starting state. Each helper-built filter has its
 * type, cutoff and resonance set before prepare, and measuredGain resets the filter first, so one
 * filter object can be measured several times.
 */
#include "core/TptSvf.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

using vor38::TptSvf;

namespace
{

// Shared by prepare and the sine generator, so the cutoffs and frequencies in the cases are in
// hertz.
constexpr double sampleRate = 48000.0;

// Steady-state gain of the filter for a sine of the given frequency (peak out / peak in).
double measuredGain(TptSvf& filter, double frequency)
{
    filter.reset();
    // One second (48000 samples) lets the start-up transient decay before measuring. The 24000
    // measured samples still hold 1.25 periods of the slowest 2.5 Hz case, so its peak is reached.
    const int settle = static_cast<int>(sampleRate);
    const int measure = static_cast<int>(sampleRate / 2);
    double peak = 0.0;
    for (int n = 0; n < settle + measure; ++n)
    {
        const double x = std::sin(2.0 * std::numbers::pi * frequency * n / sampleRate);
        const double y = filter.processSample(static_cast<float>(x));
        if (n >= settle)
            peak = std::max(peak, std::abs(y));
    }
    // The input peak is 1, so the output peak is the gain itself.
    return peak;
}

double dB(double gain)
{
    // A gain of 0.7071 gives -3.01 dB. A gain of zero would give minus infinity.
    return 20.0 * std::log10(gain);
}

TptSvf makeFilter(TptSvf::Type type, float cutoff, float resonance)
{
    TptSvf filter;
    filter.setType(type);
    filter.setCutoffFrequency(cutoff);
    filter.setResonance(resonance);
    filter.prepare(sampleRate);
    return filter;
}

} // namespace

TEST(TptSvf, ButterworthResponseAtCutoffAndFarFromIt)
{
    struct Case
    {
        TptSvf::Type type;
        float cutoff;
        double frequency, expectedDb, toleranceDb;
    };
    // An ideal two-pole Butterworth has |H|^2 = 1/(1+(f/fc)^4). Two octaves away that is 1/257, or
    // -24.1 dB; the wider 0.6 dB tolerance allows for the digital filter's warping.
    const Case cases[] = {
        {TptSvf::Type::lowpass, 1000.0f, 1000.0, -3.01, 0.05},
        {TptSvf::Type::highpass, 1000.0f, 1000.0, -3.01, 0.05},
        {TptSvf::Type::lowpass, 1000.0f, 50.0, 0.0, 0.05},
        {TptSvf::Type::highpass, 1000.0f, 12000.0, 0.0, 0.05},
        {TptSvf::Type::lowpass, 1000.0f, 4000.0, -24.1, 0.6}, // 12 dB per octave, 2 octaves up
        {TptSvf::Type::highpass, 10.0f, 2.5, -24.1, 0.6},     // the DC blocker, 2 octaves down
        {TptSvf::Type::highpass, 10.0f, 10.0, -3.01, 0.05},
        {TptSvf::Type::bandpass, 1000.0f, 1000.0, -3.01, 0.05}, // peak gain = resonance
    };
    for (const auto& c : cases)
    {
        // A resonance of 1/sqrt(2) gives the Butterworth shape. Because the band-pass peak gain
        // equals the resonance, the band-pass case also lands at -3.01 dB.
        auto filter = makeFilter(c.type, c.cutoff, 0.70710678f);
        EXPECT_NEAR(dB(measuredGain(filter, c.frequency)), c.expectedDb, c.toleranceDb)
            << static_cast<int>(c.type) << " fc " << c.cutoff << " f " << c.frequency;
    }
}

TEST(TptSvf, BandPassPeakEqualsResonance)
{
    auto filter = makeFilter(TptSvf::Type::bandpass, 2000.0f, 4.0f);
    // A resonance of 4 should give a gain of 4 (about +12 dB) at the centre frequency, within 0.01
    // absolute.
    EXPECT_NEAR(measuredGain(filter, 2000.0), 4.0, 0.01);
}

TEST(TptSvf, OutputsSumToTheInput)
{
    // The state-variable structure splits the input: HP + (1/Q) BP + LP = x.
    TptSvf lp = makeFilter(TptSvf::Type::lowpass, 700.0f, 0.9f);
    // Three filters with the same settings, fed the same input, stand in for the three outputs of
    // a single filter.
    TptSvf bp = makeFilter(TptSvf::Type::bandpass, 700.0f, 0.9f);
    TptSvf hp = makeFilter(TptSvf::Type::highpass, 700.0f, 0.9f);
    for (int n = 0; n < 1000; ++n)
    {
        const float x = static_cast<float>(std::sin(0.05 * n) + 0.3 * std::sin(0.7 * n));
        // Dividing by the resonance 0.9 undoes the band-pass output's scaling before the three
        // outputs are summed.
        const double sum = hp.processSample(x) + bp.processSample(x) / 0.9 + lp.processSample(x);
        // 1e-5 leaves room for float rounding in the processed samples.
        ASSERT_NEAR(sum, x, 1e-5) << n;
    }
}

TEST(TptSvf, ResetClearsTheState)
{
    auto filter = makeFilter(TptSvf::Type::lowpass, 500.0f, 0.7071f);
    // This first output comes from the freshly prepared, zero state.
    const float first = filter.processSample(1.0f);
    for (int n = 0; n < 100; ++n)
        filter.processSample(1.0f);
    filter.reset();
    // After reset, the same input must give a bit-identical first output, so any state left after
    // the 101 steps would show up here.
    EXPECT_EQ(filter.processSample(1.0f), first);
}
