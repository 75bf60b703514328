#pragma once

#include "circuits/Circuit.h"

#include <array>
#include <memory>
#include <string_view>
#include <vector>

namespace vor38::circuits
{

// The four circuits by model index; each name is also the model file's name without ".json".
inline constexpr std::array<std::string_view, 4> circuitNames{"overdrive", "clean", "overdrive_zener",
                                                              "clean_zener"};

// Returns the circuit with that name, or nullptr for an unknown name.
std::unique_ptr<Circuit> makeCircuit(std::string_view name);

// Runs a whole signal through a freshly reset circuit and removes the resampling delay, so that
// output sample n belongs to input sample n (the form a training target needs).
std::vector<float> renderAligned(Circuit& circuit, const std::vector<float>& input);

} // namespace vor38::circuits
