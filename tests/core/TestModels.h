#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace vor38::test
{

// A network as PyTorch stores it (row-major, gate order input, forget, cell, output), with every
// value already rounded to single precision so that the loader sees exactly these numbers.
struct TorchModel
{
    int inputSize = 1;
    std::vector<std::vector<double>> weightIh; // [160][inputSize]
    std::vector<std::vector<double>> weightHh; // [160][40]
    std::vector<double> biasIh;                // [160]
    std::vector<double> biasHh;                // [160]
    std::vector<double> linWeight;             // [40]
    double linBias = 0.0;
};

// Uniform random weights in [-scale, scale] (PyTorch's default LSTM initialisation uses
// scale = 1/sqrt(40)); the dense layer too.
TorchModel randomTorchModel(int inputSize, unsigned seed, double scale = 0.158);
TorchModel zeroTorchModel(int inputSize);

// The model file: "model_data" (with the given "input_size" value) and "state_dict".
nlohmann::json modelJson(const TorchModel& model);
nlohmann::json modelJson(const TorchModel& model, const nlohmann::json& inputSizeValue);
std::string modelText(const TorchModel& model);

// Plain double-precision LSTM (PyTorch's equations) with the skip connection: the yardstick for the
// fast kernels.
class ReferenceLstm
{
public:
    explicit ReferenceLstm(TorchModel m);
    // inputs: audio sample first, then the conditioning values; returns y + inputs[0].
    double step(const std::vector<double>& inputs);
    double step(double x) { return step(std::vector<double>{x}); }

private:
    TorchModel model;
    std::vector<double> h, c;
};

} // namespace vor38::test
