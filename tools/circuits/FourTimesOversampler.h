#pragma once

#include <array>
#include <cstddef>

namespace vor38::circuits
{

// 4x interpolator and decimator around a circuit simulation. Both use the same linear-phase
// Kaiser-windowed sinc low-pass (129 taps at 384 kHz, -6 dB at 48 kHz, transition band about
// 38-58 kHz, stop-band attenuation about 100 dB; windowed-sinc design after Kaiser, "Nonrecursive
// digital filter design using the I0-sinh window function", 1974). Anything the circuit generates
// above 58 kHz is removed before it can fold back below 38 kHz. Each filter delays by 64 samples at
// 384 kHz, so the pair delays by exactly latencySamples at 96 kHz.
class FourTimesOversampler
{
public:
    static constexpr std::size_t factor = 4;
    static constexpr std::size_t numTaps = 129;
    static constexpr std::size_t latencySamples = (numTaps - 1) / factor;

    FourTimesOversampler();

    // One 96 kHz sample in, four 384 kHz samples out.
    void upsample(double input, std::array<double, factor>& fine);
    // Four 384 kHz samples in, one 96 kHz sample out.
    double downsample(const std::array<double, factor>& fine);
    void reset();

    static const std::array<double, numTaps>& coefficients();

private:
    static constexpr std::size_t inputHistory = (numTaps + factor - 1) / factor;
    static constexpr std::size_t fineHistory = numTaps + factor - 1;

    std::array<double, 2 * inputHistory> inputs{};
    std::array<double, 2 * fineHistory> fineSamples{};
    std::size_t inputPos = 0;
    std::size_t finePos = 0;
};

} // namespace vor38::circuits
