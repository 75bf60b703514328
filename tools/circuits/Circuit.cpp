/*
 * Runs each subclass's tick under four-times oversampling: every input sample is upsampled, each
 * fine sample is scaled to volts and stepped through the circuit, and the results are decimated
 * back to one output sample.
 */
#include "circuits/Circuit.h"

#include <array>

namespace vor38::circuits
{

void Circuit::process(const float* input, float* output, std::size_t numSamples)
{
    for (std::size_t n = 0; n < numSamples; ++n)
    {
        std::array<double, FourTimesOversampler::factor> fine{};
        oversampler.upsample(static_cast<double>(input[n]), fine);
        for (auto& v : fine)
            v = tick(v * voltsPerUnit);
        output[n] = static_cast<float>(oversampler.downsample(fine));
    }
}

void Circuit::reset()
{
    oversampler.reset();
    resetCircuit();
}

} // namespace vor38::circuits
