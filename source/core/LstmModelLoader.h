#pragma once

#include "core/LstmWeights.h"

#include <nlohmann/json_fwd.hpp>
#include <stdexcept>

namespace vor38
{

// A tensor of a model file has the wrong shape for the fixed LSTM-40 network. The message names
// the tensor, the expected and the found shape.
class ModelShapeError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Value at "/model_data/input_size" as an integer: floating-point values are truncated (and
// saturated to the int range), booleans count as 0 or 1. Missing keys and other types raise the
// JSON library's exceptions.
int readModelInputSize(const nlohmann::json& model);

// Reads a PyTorch state dictionary ("rec." LSTM and "lin." dense tensors) into `weights`. Throws
// ModelShapeError for a tensor of the wrong shape and the JSON library's exceptions for missing
// tensors or non-numeric values; `weights` is left unchanged when anything throws.
template <int NumInputs>
void loadTorchStateDict(const nlohmann::json& stateDict, LstmWeights<NumInputs>& weights);

extern template void loadTorchStateDict<1>(const nlohmann::json&, LstmWeights<1>&);
extern template void loadTorchStateDict<2>(const nlohmann::json&, LstmWeights<2>&);
extern template void loadTorchStateDict<3>(const nlohmann::json&, LstmWeights<3>&);

} // namespace vor38
