/*
 * Applies a tilt tone control as two cookbook shelving biquads in series per channel, with the low
 * shelf taking the negated gain of the high one. prepare stores the rate, clears the memories and
 * computes the coefficients, and setPosition recomputes them only for moves beyond the tolerance.
 * process runs each sample of the first two channels through the low section and then the high
 * one, keeping the filter memory in double.
 */
#include "core/TiltEq.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vor38
{

namespace
{
constexpr double lowShelfFrequency = 150.0;   // Hz
constexpr double highShelfFrequency = 6000.0; // Hz
constexpr double maximumShelfGain = 6.0;      // dB at either end of the travel

struct ShelfTerms
{
    double A, c, k;
};

// A = 10^(gain/40), w0 = 2 pi f0 / fs, and k = 2 sqrt(A) alpha, which for S = 0.5 reduces to
// sin(w0) (A + 1) because alpha = sin(w0)/2 sqrt(A + 1/A + 2).
ShelfTerms shelfTerms(double sampleRate, double frequency, double gainDb)
{
    // Amplitude from decibels over 40, which is the square root of the linear gain: +6 dB gives A
    // ≈ 1.41.
    const double A = std::pow(10.0, gainDb / 40.0);
    const double w0 = 2.0 * std::numbers::pi * frequency / sampleRate;
    return {A, std::cos(w0), std::sin(w0) * (A + 1.0)};
}

TiltEq::Coefficients normalised(double b0, double b1, double b2, double a0, double a1, double a2)
{
    // Dividing every term by a0 leaves runSection with no a0 term to apply.
    return {b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0};
}
} // namespace

TiltEq::Coefficients TiltEq::lowShelf(double fs, double f0, double gainDb)
{
    const auto [A, c, k] = shelfTerms(fs, f0, gainDb);
    return normalised(A * ((A + 1) - (A - 1) * c + k), 2 * A * ((A - 1) - (A + 1) * c),
                      A * ((A + 1) - (A - 1) * c - k), (A + 1) + (A - 1) * c + k,
                      -2 * ((A - 1) + (A + 1) * c), (A + 1) + (A - 1) * c - k);
}

TiltEq::Coefficients TiltEq::highShelf(double fs, double f0, double gainDb)
{
    const auto [A, c, k] = shelfTerms(fs, f0, gainDb);
    return normalised(A * ((A + 1) + (A - 1) * c + k), -2 * A * ((A - 1) + (A + 1) * c),
                      A * ((A + 1) + (A - 1) * c - k), (A + 1) - (A - 1) * c + k, 2 * ((A - 1) - (A + 1) * c),
                      (A + 1) - (A - 1) * c - k);
}

void TiltEq::prepare(double newSampleRate)
{
    sampleRate = newSampleRate;
    reset();
    updateCoefficients();
}

void TiltEq::setPosition(float newPosition)
{
    // The move is measured from the stored position, not from the last request, so many tiny steps
    // still register once together they pass the tolerance.
    if (std::abs(newPosition - position) <= positionTolerance)
        return;
    position = newPosition;
    updateCoefficients();
}

void TiltEq::reset()
{
    states = {};
}

double TiltEq::heldMagnitude() const noexcept
{
    double largest = 0.0;
    for (const auto& channel : states)
        for (const auto& s : channel)
            largest = std::max({largest, std::abs(s.x1), std::abs(s.x2), std::abs(s.y1), std::abs(s.y2)});
    return largest;
}

void TiltEq::updateCoefficients()
{
    if (std::abs(position) < positionTolerance)
    {
        // Default coefficients are the identity (b0 = 1), so a centred control passes audio
        // unchanged while the memories keep tracking the signal.
        low = high = Coefficients{};
        return;
    }
    // Position 0.5 gives a low shelf of -3 dB at 150 Hz and a high shelf of +3 dB at 6 kHz.
    low = lowShelf(sampleRate, lowShelfFrequency, -maximumShelfGain * position);
    high = highShelf(sampleRate, highShelfFrequency, maximumShelfGain * position);
}

float TiltEq::runSection(const Coefficients& c, SectionState& s, float input) noexcept
{
    const double x = input;
    const double y = c.b0 * x + c.b1 * s.x1 + c.b2 * s.x2 - c.a1 * s.y1 - c.a2 * s.y2;
    s.x2 = s.x1;
    s.x1 = x;
    s.y2 = s.y1;
    s.y1 = y;
    return static_cast<float>(y);
}

void TiltEq::process(float* const* channels, int numChannels, int numSamples) noexcept
{
    // Channels past the second are left untouched.
    for (int ch = 0; ch < numChannels && ch < 2; ++ch)
    {
        auto& [lowState, highState] = states[static_cast<size_t>(ch)];
        float* samples = channels[ch];
        for (int n = 0; n < numSamples; ++n)
            samples[n] = runSection(high, highState, runSection(low, lowState, samples[n]));
    }
}

} // namespace vor38
