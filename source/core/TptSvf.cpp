#include "core/TptSvf.h"

#include <cmath>
#include <numbers>

namespace vor38
{

void TptSvf::prepare(double newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    updateCoefficients();
    reset();
}

void TptSvf::reset() noexcept
{
    s1 = 0.0f;
    s2 = 0.0f;
}

void TptSvf::setCutoffFrequency(float newCutoffHz) noexcept
{
    cutoffHz = newCutoffHz;
    updateCoefficients();
}

void TptSvf::setResonance(float newResonance) noexcept
{
    resonance = newResonance;
    updateCoefficients();
}

void TptSvf::updateCoefficients() noexcept
{
    // The tangent is taken in double precision, the products in single precision: this rounding
    // order gives the same coefficients as the widely used framework filter of this topology.
    g = static_cast<float>(std::tan(std::numbers::pi * static_cast<double>(cutoffHz) / sampleRate));
    R2 = static_cast<float>(1.0 / static_cast<double>(resonance));
    h = static_cast<float>(1.0 / (1.0 + static_cast<double>(R2 * g) + static_cast<double>(g * g)));
}

} // namespace vor38
