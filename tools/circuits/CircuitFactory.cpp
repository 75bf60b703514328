/*
 * Maps circuit names to new circuit instances and renders whole signals with the resampling delay
 * removed.
 */
#include "circuits/CircuitFactory.h"

#include "circuits/Clean.h"
#include "circuits/CleanZener.h"
#include "circuits/Overdrive.h"
#include "circuits/OverdriveZener.h"

namespace vor38::circuits
{

std::unique_ptr<Circuit> makeCircuit(std::string_view name)
{
    if (name == "overdrive")
        return std::make_unique<Overdrive>();
    if (name == "clean")
        return std::make_unique<Clean>();
    if (name == "overdrive_zener")
        return std::make_unique<OverdriveZener>();
    if (name == "clean_zener")
        return std::make_unique<CleanZener>();
    return nullptr;
}

std::vector<float> renderAligned(Circuit& circuit, const std::vector<float>& input)
{
    std::vector<float> padded(input);
    // The appended zeros flush the tail through the filters; once the first latencySamples outputs
    // are dropped, the result has exactly input.size() samples.
    padded.resize(input.size() + Circuit::latencySamples, 0.0f);
    std::vector<float> output(padded.size());
    // Resetting first keeps the output independent of anything the circuit processed earlier.
    circuit.reset();
    circuit.process(padded.data(), output.data(), padded.size());
    output.erase(output.begin(), output.begin() + static_cast<std::ptrdiff_t>(Circuit::latencySamples));
    return output;
}

} // namespace vor38::circuits
