#pragma once

#include <vector>

// The half-band filters of JUCE's 2x oversampler at maximum quality, which the plug-in was voiced
// with: both rate converters of the chain use these two designs.
namespace halfband
{
// Normalised transition width and stopband level (dB) of the interpolating (up-sampling) filter...
inline constexpr float interpolatorTransition = 0.05f;
inline constexpr float interpolatorStopbandDb = -90.0f;
// ...and of the decimating (down-sampling) one.
inline constexpr float decimatorTransition = 0.06f;
inline constexpr float decimatorStopbandDb = -75.0f;

// The taps of a linear-phase equiripple half-band lowpass (JUCE's FilterDesign): 4n + 3 of them,
// the centre one (index 2n + 1) 0.5, and every other tap on each side of it zero.
std::vector<float> design(float transitionWidth, float stopbandDb);
} // namespace halfband
