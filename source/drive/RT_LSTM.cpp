#include "drive/RT_LSTM.h"

#include "core/LstmModelLoader.h"

#include <algorithm>
#include <cstring>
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

// True when the two channels would compute the same thing: same recurrent state and the same block
// of input, bit for bit. A mono source on a stereo track (the usual guitar track in many hosts) stays
// in this case for good, and runs at the cost of one channel. The input is compared first: when the
// channels differ, that usually shows at the first sample. An empty block (whose pointers may be
// null) has nothing to share.
template <int NumInputs>
bool channelsInStep(const vor38::LstmNetwork<NumInputs>& left, const vor38::LstmNetwork<NumInputs>& right,
                    const float* leftSamples, const float* rightSamples, int numSamples) noexcept
{
    return numSamples > 0 &&
           std::memcmp(leftSamples, rightSamples, sizeof(float) * static_cast<std::size_t>(numSamples)) ==
               0 &&
           std::memcmp(&left.state, &right.state, sizeof(vor38::LstmState)) == 0;
}

// The right channel takes over the left channel's result. The mono and stereo kernels do the same
// operations in the same order, so this is exactly what the stereo kernel would have computed.
template <int NumInputs>
void copyLeftToRight(const vor38::LstmNetwork<NumInputs>& left, vor38::LstmNetwork<NumInputs>& right,
                     const float* leftSamples, float* rightSamples, int numSamples) noexcept
{
    right.state = left.state;
    std::copy_n(leftSamples, numSamples, rightSamples);
}

} // namespace

RT_LSTM::RT_LSTM() noexcept : kernels(&vor38::lstmKernels(vor38::defaultSimdPath())) {}

void RT_LSTM::load_json(const void* data, std::size_t size)
{
    const auto* text = static_cast<const char*>(data);
    const auto model = nlohmann::json::parse(text, text + size);
    const int newInputSize = vor38::readModelInputSize(model);
    const auto newMetadata = vor38::readModelMetadata(model);

    if (newInputSize == 1)
        loadNetwork(model, network1);
    else if (newInputSize == 2)
        loadNetwork(model, network2);
    else if (newInputSize == 3)
        loadNetwork(model, network3);

    inputSize = newInputSize;
    metadata = newMetadata;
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
    if (channelsInStep(left.network1, right.network1, leftSamples, rightSamples, numSamples))
    {
        left.kernels->mono1(left.network1.weights, left.network1.state, leftSamples, numSamples);
        copyLeftToRight(left.network1, right.network1, leftSamples, rightSamples, numSamples);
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
    if (channelsInStep(left.network2, right.network2, leftSamples, rightSamples, numSamples))
    {
        left.kernels->mono2(left.network2.weights, left.network2.state, leftSamples, numSamples, ramp);
        copyLeftToRight(left.network2, right.network2, leftSamples, rightSamples, numSamples);
        return;
    }
    left.kernels->stereo2(left.network2.weights, left.network2.state, right.network2.state, leftSamples,
                          rightSamples, numSamples, ramp);
}

void RT_LSTM::setSimdPath(vor38::SimdPath path) noexcept
{
    kernels = &vor38::lstmKernels(path);
}
