#pragma once

#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

namespace vor38::circuits::test
{

inline constexpr double rate = 96000.0;

inline std::vector<float> sine(double hz, double amplitude, double seconds)
{
    std::vector<float> x(static_cast<std::size_t>(seconds * rate));
    for (std::size_t n = 0; n < x.size(); ++n)
        x[n] = static_cast<float>(amplitude *
                                  std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(n) / rate));
    return x;
}

// Splits the last whole second of a steady-state response to a sine of an integer frequency into
// its harmonics (exact DFT bins, so no window is needed) and everything else.
struct HarmonicAnalysis
{
    std::vector<double> amplitudes; // index k: amplitude of harmonic k (index 0 unused)
    double residualPower = 0.0;     // mean power not at DC or a harmonic: aliases, noise

    HarmonicAnalysis(const std::vector<float>& y, double fundamental)
    {
        const std::size_t n = static_cast<std::size_t>(rate);
        const std::size_t first = y.size() - n;
        double total = 0.0;
        double mean = 0.0;
        for (std::size_t i = first; i < y.size(); ++i)
        {
            total += double(y[i]) * y[i];
            mean += y[i];
        }
        mean /= static_cast<double>(n);
        total /= static_cast<double>(n);
        double harmonicPower = 0.0;
        amplitudes.push_back(0.0);
        for (int k = 1; k * fundamental < rate / 2; ++k)
        {
            double re = 0.0;
            double im = 0.0;
            const double w = 2.0 * std::numbers::pi * k * fundamental / rate;
            for (std::size_t i = first; i < y.size(); ++i)
            {
                re += y[i] * std::cos(w * static_cast<double>(i - first));
                im += y[i] * std::sin(w * static_cast<double>(i - first));
            }
            const double amplitude = 2.0 * std::hypot(re, im) / static_cast<double>(n);
            amplitudes.push_back(amplitude);
            harmonicPower += 0.5 * amplitude * amplitude;
        }
        residualPower = total - mean * mean - harmonicPower;
    }

    double thd() const
    {
        double sum = 0.0;
        for (std::size_t k = 2; k < amplitudes.size(); ++k)
            sum += amplitudes[k] * amplitudes[k];
        return std::sqrt(sum) / amplitudes[1];
    }

    // Residual relative to the fundamental's power, in dB.
    double residualDb() const
    {
        return 10.0 * std::log10(residualPower / (0.5 * amplitudes[1] * amplitudes[1]));
    }
};

} // namespace vor38::circuits::test
