#pragma once

#include <algorithm>
#include <cmath>

namespace vor38
{

// Second-order state-variable filter in topology-preserving-transform form (Zavalishin, "The Art of
// VA Filter Design", ch. 4), one channel. Cut-off is exact thanks to the prewarped g = tan(pi fc / fs);
// the band-pass output peaks at the resonance value (1 / R2) at the cut-off.
class TptSvf
{
public:
    enum class Type
    {
        lowpass,
        bandpass,
        highpass
    };

    // Stores the sample rate, recomputes the coefficients and clears the state.
    void prepare(double newSampleRate) noexcept;
    void reset() noexcept;

    void setType(Type newType) noexcept { type = newType; }
    // Hz; must lie strictly between 0 and half the sample rate.
    void setCutoffFrequency(float newCutoffHz) noexcept;
    // Q-like value (1/sqrt(2) gives a Butterworth response); must be positive.
    void setResonance(float newResonance) noexcept;

    float processSample(float x) noexcept
    {
        const float yHP = h * (x - s1 * (g + R2) - s2);
        const float yBP = yHP * g + s1;
        s1 = yHP * g + yBP;
        const float yLP = yBP * g + s2;
        s2 = yBP * g + yLP;

        switch (type)
        {
        case Type::bandpass:
            return yBP;
        case Type::highpass:
            return yHP;
        case Type::lowpass:
        default:
            return yLP;
        }
    }

    // The larger magnitude of the two integrator states: what the filter still holds.
    float heldMagnitude() const noexcept { return std::max(std::abs(s1), std::abs(s2)); }

    Type getType() const noexcept { return type; }
    float getCutoffFrequency() const noexcept { return cutoffHz; }
    float getResonance() const noexcept { return resonance; }

private:
    void updateCoefficients() noexcept;

    float g = 0.0f;
    float h = 0.0f;
    float R2 = 0.0f;
    float s1 = 0.0f;
    float s2 = 0.0f;

    double sampleRate = 44100.0;
    Type type = Type::lowpass;
    float cutoffHz = 1000.0f;
    float resonance = 0.70710678118654752f;
};

} // namespace vor38
