#pragma once

#include "core/LstmKernels.h"
#include "core/LstmModelLoader.h"
#include "core/LstmNetwork.h"

#include <cstddef>

// One instance of a drive model: an LSTM with 40 units and a dense output, loaded from a PyTorch
// state dictionary in JSON, run sample by sample with a skip connection (output = y + x).
// Holds a network for one, two and three inputs by value (about 80 kB): create it off the audio
// thread. Processing allocates nothing.
class RT_LSTM
{
public:
    RT_LSTM() noexcept;

    // Parses the whole model file. "/model_data/input_size" (truncated to an integer) chooses the
    // network that "state_dict" is loaded into: 1, 2 or 3 inputs; any other size loads nothing.
    // The recurrent states are not touched. Throws the JSON library's exceptions for malformed
    // files and vor38::ModelShapeError for tensors of the wrong shape; on a throw the object is
    // unchanged.
    void load_json(const void* data, std::size_t size);

    // Clears h and c of the network that runs: the one-input network for input size 1, the
    // two-input network otherwise.
    void reset() noexcept;

    // One-input network: returns y + x.
    float process(float x) noexcept;
    // One-input network over a block, in place.
    void process(float* samples, int numSamples) noexcept;

    // Two-input network over a block, in place, with (sample, conditioning value) as inputs. The
    // conditioning value moves linearly from the previous block's value to `conditioning`,
    // reaching it on the last sample.
    void processConditioned(float* samples, int numSamples, float conditioning) noexcept;

    // Left and right channel of a stereo stream. When both instances hold the same network (and,
    // conditioned, the same previous conditioning value) the channels run together in one kernel
    // call that shares every weight load; otherwise one after the other. Channels with the same
    // state and the same input (a mono source on a stereo track) run once, the right channel
    // taking the left one's result, which is bit for bit what the stereo kernel gives.
    static void processStereo(RT_LSTM& left, RT_LSTM& right, float* leftSamples, float* rightSamples,
                              int numSamples) noexcept;
    static void processStereoConditioned(RT_LSTM& left, RT_LSTM& right, float* leftSamples,
                                         float* rightSamples, int numSamples, float conditioning) noexcept;

    int getInputSize() const noexcept { return inputSize; }
    // The make-up gain and training rate the model file gives (see vor38::ModelMetadata).
    const vor38::ModelMetadata& getMetadata() const noexcept { return metadata; }
    float getLastConditioning() const noexcept { return lastConditioning; }

    // The SIMD kernels in use; defaults to vor38::defaultSimdPath().
    void setSimdPath(vor38::SimdPath path) noexcept;
    vor38::SimdPath getSimdPath() const noexcept { return kernels->path; }

    const vor38::LstmNetwork<1>& oneInputNetwork() const noexcept { return network1; }
    const vor38::LstmNetwork<2>& twoInputNetwork() const noexcept { return network2; }
    const vor38::LstmNetwork<3>& threeInputNetwork() const noexcept { return network3; }

private:
    vor38::ConditioningRamp beginConditionedBlock(int numSamples, float conditioning) noexcept;

    int inputSize = 1;
    vor38::ModelMetadata metadata;
    float lastConditioning = 0.0f;
    float conditioningStep = 0.0f;
    bool conditioningRamping = false;
    vor38::LstmNetwork<1> network1;
    vor38::LstmNetwork<2> network2;
    vor38::LstmNetwork<3> network3;
    const vor38::LstmKernels* kernels;
};
