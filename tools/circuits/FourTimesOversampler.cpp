#include "circuits/FourTimesOversampler.h"

#include <cmath>
#include <numbers>

namespace vor38::circuits
{
namespace
{
// Zeroth-order modified Bessel function of the first kind, by its power series.
double besselI0(double x)
{
    double sum = 1.0;
    double term = 1.0;
    for (int k = 1; k < 64; ++k)
    {
        term *= (x / (2.0 * k)) * (x / (2.0 * k));
        sum += term;
        if (term < 1e-17 * sum)
            break;
    }
    return sum;
}

std::array<double, FourTimesOversampler::numTaps> designLowPass()
{
    constexpr double beta = 10.06; // Kaiser's formula 0.1102 (A - 8.7) for A = 100 dB
    constexpr double cutoff = 0.5 / FourTimesOversampler::factor; // 48 kHz / 384 kHz
    constexpr auto middle = static_cast<double>(FourTimesOversampler::numTaps - 1) / 2.0;
    std::array<double, FourTimesOversampler::numTaps> h{};
    double sum = 0.0;
    for (std::size_t j = 0; j < h.size(); ++j)
    {
        const double t = static_cast<double>(j) - middle;
        const double sinc =
            t == 0.0 ? 2.0 * cutoff : std::sin(2.0 * std::numbers::pi * cutoff * t) / (std::numbers::pi * t);
        const double r = t / middle;
        h[j] = sinc * besselI0(beta * std::sqrt(1.0 - r * r)) / besselI0(beta);
        sum += h[j];
    }
    for (auto& c : h)
        c /= sum;
    return h;
}
} // namespace

const std::array<double, FourTimesOversampler::numTaps>& FourTimesOversampler::coefficients()
{
    static const auto h = designLowPass();
    return h;
}

FourTimesOversampler::FourTimesOversampler()
{
    coefficients();
}

void FourTimesOversampler::upsample(double input, std::array<double, factor>& fine)
{
    // Zero-stuffed interpolation in polyphase form: phase p uses taps p, p + 4, p + 8, ...
    inputPos = (inputPos == 0 ? inputHistory : inputPos) - 1;
    inputs[inputPos] = input;
    inputs[inputPos + inputHistory] = input;
    const auto& h = coefficients();
    for (std::size_t p = 0; p < factor; ++p)
    {
        double acc = 0.0;
        for (std::size_t k = 0; factor * k + p < numTaps; ++k)
            acc += h[factor * k + p] * inputs[inputPos + k];
        fine[p] = static_cast<double>(factor) * acc;
    }
}

double FourTimesOversampler::downsample(const std::array<double, factor>& fine)
{
    for (const double v : fine)
    {
        finePos = (finePos == 0 ? fineHistory : finePos) - 1;
        fineSamples[finePos] = v;
        fineSamples[finePos + fineHistory] = v;
    }
    // The output is taken at the first of the four fine samples, which keeps the total delay of
    // interpolator plus decimator a whole number of 96 kHz samples.
    const auto& h = coefficients();
    const double* newestUsed = &fineSamples[finePos + factor - 1];
    double acc = 0.0;
    for (std::size_t j = 0; j < numTaps; ++j)
        acc += h[j] * newestUsed[j];
    return acc;
}

void FourTimesOversampler::reset()
{
    inputs.fill(0.0);
    fineSamples.fill(0.0);
    inputPos = 0;
    finePos = 0;
}

} // namespace vor38::circuits
