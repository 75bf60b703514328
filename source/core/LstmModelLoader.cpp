/*
 * Turns a model file's JSON into the fixed network. readModelMetadata and readModelInputSize read
 * values under "/model_data". loadTorchStateDict reads each PyTorch tensor, checks its shape,
 * flattens matrices into row-major order and passes them to packTorchLstm. Shape errors name the
 * tensor and both shapes, written by shapeText.
 */
#include "core/LstmModelLoader.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace vor38
{

namespace
{

using Matrix = std::vector<std::vector<float>>;

// "[2, 3]" for dims {2, 3}. Built by appending: GCC 12 warns falsely on chained string operator+.
std::string shapeText(std::initializer_list<std::size_t> dims)
{
    std::string text = "[";
    for (const auto dim : dims)
    {
        // Once a dimension has been appended, the size exceeds 1, so ", " goes before every
        // dimension but the first: {2, 3} gives "[2, 3]".
        if (text.size() > 1)
            text.append(", ");
        text.append(std::to_string(dim));
    }
    text.append("]");
    return text;
}

[[noreturn]] void throwShapeError(const std::string& name, const std::string& expected,
                                  const std::string& found)
{
    std::string message = "model tensor \"";
    message.append(name).append("\" has shape ").append(found).append(", expected ").append(expected);
    throw ModelShapeError(message);
}

Matrix readMatrix(const nlohmann::json& dict, const std::string& name, std::size_t rows, std::size_t cols)
{
    auto m = dict.at(name).get<Matrix>();
    const std::string expected = shapeText({rows, cols});
    // A wrong row count is reported as rows by the first row's width, or "[0]" for an empty array.
    // A row of the wrong width is reported with its index, as "[160, 39] at row 7".
    if (m.size() != rows)
        throwShapeError(name, expected, m.empty() ? shapeText({0}) : shapeText({m.size(), m.front().size()}));
    for (std::size_t r = 0; r < rows; ++r)
        if (m[r].size() != cols)
            throwShapeError(name, expected,
                            shapeText({rows, m[r].size()}).append(" at row ").append(std::to_string(r)));
    return m;
}

std::vector<float> readVector(const nlohmann::json& dict, const std::string& name, std::size_t size)
{
    auto v = dict.at(name).get<std::vector<float>>();
    if (v.size() != size)
        throwShapeError(name, shapeText({size}), shapeText({v.size()}));
    return v;
}

std::vector<float> flatten(const Matrix& m)
{
    std::vector<float> flat;
    for (const auto& row : m)
        flat.insert(flat.end(), row.begin(), row.end());
    return flat;
}

int saturateToInt(double value) noexcept
{
    // The negated tests send NaN to INT_MIN. Bounds one past the int range let -2147483648.5
    // truncate to INT_MIN; the cast drops fractions toward zero (2.9 -> 2).
    if (!(value > static_cast<double>(INT_MIN) - 1.0))
        return INT_MIN;
    if (!(value < static_cast<double>(INT_MAX) + 1.0))
        return INT_MAX;
    return static_cast<int>(value);
}

} // namespace

ModelMetadata readModelMetadata(const nlohmann::json& model)
{
    const auto positive = [&model](const char* pointer) -> std::optional<double>
    {
        const nlohmann::json::json_pointer key(pointer);
        if (!model.contains(key))
            return std::nullopt;
        const auto value = model.at(key).get<double>();
        // Zero, negative, infinite or NaN values give nullopt, so the metadata keeps its default.
        return std::isfinite(value) && value > 0.0 ? std::optional(value) : std::nullopt;
    };

    ModelMetadata metadata;
    if (const auto gain = positive("/model_data/makeup_gain"))
        metadata.makeupGain = static_cast<float>(*gain);
    if (const auto rate = positive("/model_data/sample_rate"))
        metadata.sampleRate = *rate;
    return metadata;
}

int readModelInputSize(const nlohmann::json& model)
{
    const auto& value = model.at(nlohmann::json::json_pointer("/model_data/input_size"));
    if (value.is_number_float())
        return saturateToInt(value.get<double>());
    // Unsigned values above INT_MAX are clamped directly, without going through double.
    if (value.is_number_unsigned())
        return value.get<std::uint64_t>() > INT_MAX ? INT_MAX : static_cast<int>(value.get<std::uint64_t>());
    if (value.is_number_integer())
        return saturateToInt(static_cast<double>(value.get<std::int64_t>()));
    // Anything else, such as a boolean, is left to the library's get<int>.
    return value.get<int>();
}

template <int NumInputs>
void loadTorchStateDict(const nlohmann::json& stateDict, LstmWeights<NumInputs>& weights)
{
    constexpr std::size_t gates = lstmGates;
    constexpr std::size_t units = lstmUnits;

    // All six tensors are read and checked into locals before packTorchLstm writes, so any throw
    // leaves `weights` unchanged.
    const auto weightIh = flatten(readMatrix(stateDict, "rec.weight_ih_l0", gates, NumInputs));
    const auto weightHh = flatten(readMatrix(stateDict, "rec.weight_hh_l0", gates, units));
    const auto biasIh = readVector(stateDict, "rec.bias_ih_l0", gates);
    const auto biasHh = readVector(stateDict, "rec.bias_hh_l0", gates);
    const auto linWeight = flatten(readMatrix(stateDict, "lin.weight", 1, units));
    const auto linBias = readVector(stateDict, "lin.bias", 1);

    // readVector checked lin.bias to hold exactly one value, so linBias[0] exists. The pointers
    // refer to these locals and are used only during the packTorchLstm call.
    const TorchLstmTensors tensors{weightIh.data(), weightHh.data(),  biasIh.data(),
                                   biasHh.data(),   linWeight.data(), linBias[0]};
    packTorchLstm(tensors, weights);
}

// These three instantiations match the header's extern declarations and the range of input counts
// that LstmWeights allows.
template void loadTorchStateDict<1>(const nlohmann::json&, LstmWeights<1>&);
template void loadTorchStateDict<2>(const nlohmann::json&, LstmWeights<2>&);
template void loadTorchStateDict<3>(const nlohmann::json&, LstmWeights<3>&);

} // namespace vor38
