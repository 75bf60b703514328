/*
 * Builds cookbook biquads from sample rate, frequency and Q, and filters one sample per call. Each
 * factory gets alpha and cos w0 from prototype, then normalised divides every coefficient by a0,
 * so process needs no a0 term. A default-built section passes its input unchanged.
 */
#pragma once

#include <cmath>
#include <numbers>

// A second-order section with the Audio EQ Cookbook designs (R. Bristow-Johnson) the demo guitar
// needs, run in transposed direct form II.
class Biquad
{
public:
    static Biquad bandpass(double sampleRate, double frequency, double q)
    {
        const auto [alpha, cosw] = prototype(sampleRate, frequency, q);
        // This band-pass numerator gives a peak gain of 0 dB at the centre frequency, whatever the
        // Q.
        return normalised(alpha, 0.0, -alpha, 1.0 + alpha, -2.0 * cosw, 1.0 - alpha);
    }

    static Biquad lowpass(double sampleRate, double frequency, double q)
    {
        const auto [alpha, cosw] = prototype(sampleRate, frequency, q);
        return normalised((1.0 - cosw) / 2.0, 1.0 - cosw, (1.0 - cosw) / 2.0, 1.0 + alpha, -2.0 * cosw,
                          1.0 - alpha);
    }

    static Biquad highpass(double sampleRate, double frequency, double q)
    {
        const auto [alpha, cosw] = prototype(sampleRate, frequency, q);
        return normalised((1.0 + cosw) / 2.0, -(1.0 + cosw), (1.0 + cosw) / 2.0, 1.0 + alpha, -2.0 * cosw,
                          1.0 - alpha);
    }

    double process(double x) noexcept
    {
        const double y = b0 * x + s1;
        // Transposed direct form II: y uses the previous step's s1, then s1 and s2 are updated for
        // the next sample.
        s1 = b1 * x - a1 * y + s2;
        s2 = b2 * x - a2 * y;
        return y;
    }

private:
    struct Prototype
    {
        double alpha;
        double cosw;
    };

    static Prototype prototype(double sampleRate, double frequency, double q)
    {
        // For example, 3500 Hz at 48 kHz gives w0 = 2 pi 3500 / 48000, about 0.458 rad.
        const double w0 = 2.0 * std::numbers::pi * frequency / sampleRate;
        return {std::sin(w0) / (2.0 * q), std::cos(w0)};
    }

    static Biquad normalised(double nb0, double nb1, double nb2, double na0, double na1, double na2)
    {
        Biquad section;
        section.b0 = nb0 / na0;
        section.b1 = nb1 / na0;
        section.b2 = nb2 / na0;
        section.a1 = na1 / na0;
        section.a2 = na2 / na0;
        return section;
    }

    double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
    double s1 = 0.0, s2 = 0.0;
};
