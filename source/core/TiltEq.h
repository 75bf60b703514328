#pragma once

#include <array>

// Tilt tone control: a low shelf at 150 Hz and a high shelf at 6 kHz moving in opposite directions,
// +-6 dB at the ends of the travel, for up to two channels.
namespace vor38
{

class TiltEq
{
public:
    // Coefficients of one Direct Form I biquad, normalised so that a0 = 1.
    struct Coefficients
    {
        double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
    };

    static constexpr float positionTolerance = 0.001f;

    // Shelves of the Audio EQ Cookbook (R. Bristow-Johnson) with shelf slope S = 0.5.
    static Coefficients lowShelf(double sampleRate, double frequency, double gainDb);
    static Coefficients highShelf(double sampleRate, double frequency, double gainDb);

    // Stores the rate, clears the filter memory and recomputes the coefficients for the last position.
    void prepare(double sampleRate);

    // Position -1..1 (-1 darkest, +1 brightest). Moves of positionTolerance or less are ignored, so
    // automation jitter does not recompute the filters; the filter memory is kept across changes.
    void setPosition(float position);
    float getPosition() const noexcept { return position; }

    void reset();
    // The largest magnitude in the shelves' memories: what the filter still holds.
    double heldMagnitude() const noexcept;
    void process(float* const* channels, int numChannels, int numSamples) noexcept;

    const Coefficients& lowShelfCoefficients() const noexcept { return low; }
    const Coefficients& highShelfCoefficients() const noexcept { return high; }

private:
    struct SectionState
    {
        double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
    };

    void updateCoefficients();
    static float runSection(const Coefficients& c, SectionState& s, float x) noexcept;

    float position = 0.0f;
    double sampleRate = 44100.0;
    Coefficients low, high;
    std::array<std::array<SectionState, 2>, 2> states{}; // [channel][low, high]
};

} // namespace vor38
