/*
 * Designs a half-band equiripple lowpass with JUCE and copies all its order + 1 taps into a
 * vector.
 */
#include "processor/HalfBandDesign.h"

#include <juce_dsp/juce_dsp.h>

namespace halfband
{
std::vector<float> design(float transitionWidth, float stopbandDb)
{
    const auto coefficients =
        juce::dsp::FilterDesign<float>::designFIRLowpassHalfBandEquirippleMethod(transitionWidth, stopbandDb);
    const auto* taps = coefficients->getRawCoefficients();
    return {taps, taps + coefficients->getFilterOrder() + 1};
}
} // namespace halfband
