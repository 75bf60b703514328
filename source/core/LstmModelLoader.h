#pragma once

#include "core/LstmWeights.h"

#include <nlohmann/json_fwd.hpp>
#include <optional>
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

// What a model file says about how it is played, written beside the network by the training tools:
// "/model_data/makeup_gain", the linear gain after the network that brings its output back to the
// level of its input at a typical drive, and "/model_data/sample_rate", the rate in Hz the network
// was trained at and must run at. Files written before these keys existed have neither: no gain of
// their own, and the rate every network so far was trained at.
struct ModelMetadata
{
    static constexpr double defaultSampleRate = 96000.0;

    std::optional<float> makeupGain;
    double sampleRate = defaultSampleRate;
};

// A key that is present must hold a number (otherwise the JSON library's exception); a value that is
// not a positive finite number counts as missing.
ModelMetadata readModelMetadata(const nlohmann::json& model);

// Reads a PyTorch state dictionary ("rec." LSTM and "lin." dense tensors) into `weights`. Throws
// ModelShapeError for a tensor of the wrong shape and the JSON library's exceptions for missing
// tensors or non-numeric values; `weights` is left unchanged when anything throws.
template <int NumInputs>
void loadTorchStateDict(const nlohmann::json& stateDict, LstmWeights<NumInputs>& weights);

extern template void loadTorchStateDict<1>(const nlohmann::json&, LstmWeights<1>&);
extern template void loadTorchStateDict<2>(const nlohmann::json&, LstmWeights<2>&);
extern template void loadTorchStateDict<3>(const nlohmann::json&, LstmWeights<3>&);

} // namespace vor38
