#pragma once

#include "circuits/FourTimesOversampler.h"
#include "circuits/JunctionNode.h"

#include <cstddef>

namespace vor38::circuits
{

// A drive circuit seen from the network's side: one 96 kHz sample in model units (1.0 = full scale)
// in, one out. Internally every circuit runs at 384 kHz, where its differential equations are solved
// with the trapezoidal rule, and returns to 96 kHz through a linear-phase anti-aliasing decimator.
// The resampling filters delay the output by latencySamples; renderAligned removes that delay.
class Circuit
{
public:
    static constexpr double modelRate = 96000.0;
    static constexpr double simulationRate = modelRate * FourTimesOversampler::factor;
    static constexpr std::size_t latencySamples = FourTimesOversampler::latencySamples;
    // Input level convention: model full scale 1.0 is a 1 V peak at the circuit's input jack.
    static constexpr double voltsPerUnit = 1.0;

    virtual ~Circuit() = default;

    void process(const float* input, float* output, std::size_t numSamples);
    void reset();

    // Worst Newton iteration count and number of unconverged steps since construction.
    virtual NewtonStats newtonStats() const { return {}; }

protected:
    // One step at simulationRate: input in volts, returns the output in model units.
    virtual double tick(double inputVolts) = 0;
    virtual void resetCircuit() = 0;

private:
    FourTimesOversampler oversampler;
};

} // namespace vor38::circuits
