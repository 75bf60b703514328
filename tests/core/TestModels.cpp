/*
 * Builds the networks the tests load. randomTorchModel and zeroTorchModel fill a TorchModel in
 * PyTorch's layout with 40 units and 160 gate rows. modelJson and modelText write it as the model
 * file RT_LSTM reads. ReferenceLstm steps the same network in double precision as the yardstick
 * for the fast kernels. Every random value is rounded through float first, so the file, the loader
 * and the reference all hold the same numbers.
 */
#include "TestModels.h"

#include <cmath>
#include <random>

namespace vor38::test
{

namespace
{

constexpr int units = 40;
// Four gates of 40 rows each, stacked in the order input, forget, cell, output.
constexpr int gates = 160;

// Rounds through float and back, so the double stored equals what a float loader will read.
double toFloat(double x)
{
    return static_cast<double>(static_cast<float>(x));
}

} // namespace

TorchModel randomTorchModel(int inputSize, unsigned seed, double scale)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> dist(-scale, scale);
    // Values are drawn in a fixed order (input weights, recurrent weights, both biases, dense
    // weights, dense bias), so the same seed always rebuilds the same model.
    const auto next = [&] { return toFloat(dist(rng)); };

    TorchModel m;
    m.inputSize = inputSize;
    m.weightIh.assign(gates, std::vector<double>(static_cast<std::size_t>(inputSize)));
    m.weightHh.assign(gates, std::vector<double>(units));
    for (auto& row : m.weightIh)
        for (auto& v : row)
            v = next();
    for (auto& row : m.weightHh)
        for (auto& v : row)
            v = next();
    for (auto* vec : {&m.biasIh, &m.biasHh})
    {
        vec->resize(gates);
        for (auto& v : *vec)
            v = next();
    }
    m.linWeight.resize(units);
    for (auto& v : m.linWeight)
        v = next();
    m.linBias = next();
    return m;
}

TorchModel zeroTorchModel(int inputSize)
{
    TorchModel m;
    m.inputSize = inputSize;
    // The dense bias keeps its default of 0.0, so every parameter is zero.
    m.weightIh.assign(gates, std::vector<double>(static_cast<std::size_t>(inputSize), 0.0));
    m.weightHh.assign(gates, std::vector<double>(units, 0.0));
    m.biasIh.assign(gates, 0.0);
    m.biasHh.assign(gates, 0.0);
    m.linWeight.assign(units, 0.0);
    return m;
}

nlohmann::json modelJson(const TorchModel& model)
{
    return modelJson(model, model.inputSize);
}

nlohmann::json modelJson(const TorchModel& model, const nlohmann::json& inputSizeValue)
{
    // The extra braces around lin.weight and lin.bias give them the shapes [1, 40] and [1].
    return {{"model_data",
             {{"model", "SimpleRNN"},
              {"input_size", inputSizeValue},
              {"skip", 1},
              {"output_size", 1},
              {"unit_type", "LSTM"},
              {"num_layers", 1},
              {"hidden_size", units},
              {"bias_fl", true}}},
            {"state_dict",
             {{"rec.weight_ih_l0", model.weightIh},
              {"rec.weight_hh_l0", model.weightHh},
              {"rec.bias_ih_l0", model.biasIh},
              {"rec.bias_hh_l0", model.biasHh},
              {"lin.weight", {model.linWeight}},
              {"lin.bias", {model.linBias}}}}};
}

std::string modelText(const TorchModel& model)
{
    return modelJson(model).dump();
}

// The hidden and cell state start at zero, like a freshly loaded network.
ReferenceLstm::ReferenceLstm(TorchModel m) : model(std::move(m)), h(units, 0.0), c(units, 0.0) {}

double ReferenceLstm::step(const std::vector<double>& inputs)
{
    const auto sigmoid = [](double z) { return 1.0 / (1.0 + std::exp(-z)); };
    std::vector<double> z(gates);
    for (int r = 0; r < gates; ++r)
    {
        const auto row = static_cast<std::size_t>(r);
        // PyTorch keeps two bias vectors and adds both to every gate row.
        double sum = model.biasIh[row] + model.biasHh[row];
        for (std::size_t i = 0; i < model.weightIh[row].size(); ++i)
            sum += model.weightIh[row][i] * inputs[i];
        for (std::size_t j = 0; j < units; ++j)
            sum += model.weightHh[row][j] * h[j];
        z[row] = sum;
    }
    double y = model.linBias;
    for (std::size_t k = 0; k < units; ++k)
    {
        // Unit k takes its four gates from rows k, 40 + k, 80 + k and 120 + k. For example, unit 5
        // uses rows 5, 45, 85 and 125.
        const double i = sigmoid(z[k]);
        const double f = sigmoid(z[units + k]);
        const double g = std::tanh(z[2 * units + k]);
        const double o = sigmoid(z[3 * units + k]);
        c[k] = f * c[k] + i * g;
        h[k] = o * std::tanh(c[k]);
        y += model.linWeight[k] * h[k];
    }
    // The skip connection adds the audio sample to the dense layer's output.
    return y + inputs[0];
}

} // namespace vor38::test
