#include "drive/RT_LSTM.h"

#include "core/LstmModelLoader.h"

#include <memory>
#include <nlohmann/json.hpp>

namespace
{

template <int NumInputs> void loadNetwork(const nlohmann::json& model, vor38::LstmNetwork<NumInputs>& network)
{
    auto weights = std::make_unique<vor38::LstmWeights<NumInputs>>();
    vor38::loadTorchStateDict(model.at("state_dict"), *weights);
    network.weights = *weights;
    network.weightsFingerprint = vor38::fingerprint(network.weights);
}

} // namespace

RT_LSTM::RT_LSTM() noexcept : kernels(&vor38::lstmKernels(vor38::defaultSimdPath())) {}

void RT_LSTM::load_json(const void* data, std::size_t size)
{
    const auto* text = static_cast<const char*>(data);
    const auto model = nlohmann::json::parse(text, text + size);
    const int newInputSize = vor38::readModelInputSize(model);

    if (newInputSize == 1)
        loadNetwork(model, network1);
    else if (newInputSize == 2)
        loadNetwork(model, network2);
    else if (newInputSize == 3)
        loadNetwork(model, network3);

    inputSize = newInputSize;
}

void RT_LSTM::reset() noexcept
{
    if (inputSize == 1)
        network1.resetState();
    else
        network2.resetState();
}

float RT_LSTM::process(float x) noexcept
{
    kernels->mono1(network1.weights, network1.state, &x, 1);
    return x;
}

void RT_LSTM::process(float* samples, int numSamples) noexcept
{
    kernels->mono1(network1.weights, network1.state, samples, numSamples);
}

vor38::ConditioningRamp RT_LSTM::beginConditionedBlock(int numSamples, float conditioning) noexcept
{
    conditioningRamping = conditioning != lastConditioning && numSamples > 0;
    conditioningStep =
        conditioningRamping ? (conditioning - lastConditioning) / static_cast<float>(numSamples) : 0.0f;
    const vor38::ConditioningRamp ramp = conditioningRamping
                                             ? vor38::ConditioningRamp{lastConditioning, conditioningStep}
                                             : vor38::ConditioningRamp{conditioning, 0.0f};
    lastConditioning = conditioning;
    return ramp;
}

void RT_LSTM::processConditioned(float* samples, int numSamples, float conditioning) noexcept
{
    const auto ramp = beginConditionedBlock(numSamples, conditioning);
    kernels->mono2(network2.weights, network2.state, samples, numSamples, ramp);
}

void RT_LSTM::processStereo(RT_LSTM& left, RT_LSTM& right, float* leftSamples, float* rightSamples,
                            int numSamples) noexcept
{
    if (left.network1.weightsFingerprint != right.network1.weightsFingerprint)
    {
        left.process(leftSamples, numSamples);
        right.process(rightSamples, numSamples);
        return;
    }
    left.kernels->stereo1(left.network1.weights, left.network1.state, right.network1.state, leftSamples,
                          rightSamples, numSamples);
}

void RT_LSTM::processStereoConditioned(RT_LSTM& left, RT_LSTM& right, float* leftSamples, float* rightSamples,
                                       int numSamples, float conditioning) noexcept
{
    if (left.network2.weightsFingerprint != right.network2.weightsFingerprint ||
        left.lastConditioning != right.lastConditioning)
    {
        left.processConditioned(leftSamples, numSamples, conditioning);
        right.processConditioned(rightSamples, numSamples, conditioning);
        return;
    }
    const auto ramp = left.beginConditionedBlock(numSamples, conditioning);
    right.beginConditionedBlock(numSamples, conditioning);
    left.kernels->stereo2(left.network2.weights, left.network2.state, right.network2.state, leftSamples,
                          rightSamples, numSamples, ramp);
}

void RT_LSTM::setSimdPath(vor38::SimdPath path) noexcept
{
    kernels = &vor38::lstmKernels(path);
}
