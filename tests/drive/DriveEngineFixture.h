#pragma once

#include "TestModels.h"
#include "drive/DriveDSP.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace vor38::test
{

// Multi-channel block of audio in separate vectors, handed to the engine as pointers.
struct Block
{
    std::vector<std::vector<float>> channels;

    Block(int numChannels, int numSamples)
        : channels(static_cast<std::size_t>(numChannels),
                   std::vector<float>(static_cast<std::size_t>(numSamples)))
    {
        for (auto& c : channels)
            pointers.push_back(c.data());
    }
    int numChannels() const { return static_cast<int>(channels.size()); }
    int numSamples() const { return channels.empty() ? 0 : static_cast<int>(channels[0].size()); }
    // Channel pointers, taken afresh so that copies of a block point to their own samples.
    float* const* data()
    {
        pointers.clear();
        for (auto& c : channels)
            pointers.push_back(c.data());
        return pointers.data();
    }

private:
    std::vector<float*> pointers;
};

inline constexpr double testSampleRate = 48000.0;

// Samples per step of the switch sequence at the test rate: 512 at 48 kHz.
inline constexpr int testStepLength = 512;

// An engine with the same model file in all four slots, running at the test rate, prepared and
// warmed up as the processor does it (whole steps of stereo silence, at least 5000 samples), then
// left idle (no transition) at the start of a step.
inline std::unique_ptr<DriveDSP> makeEngine(const std::string& modelFile, float drive = 1.0f)
{
    auto engine = std::make_unique<DriveDSP>();
    for (int i = 0; i < DriveDSP::numModels; ++i)
        engine->loadModel(i, modelFile.data(), modelFile.size());
    engine->selectInitialModel();
    engine->setDrive(drive);
    engine->prepare(testSampleRate, SampleGrid(testSampleRate));
    engine->warmUp();
    engine->setTransitionStep(0);
    return engine;
}

// Sine with a period of 32 samples (1500 Hz at 48 kHz): every 32-sample window sums to zero, so
// the engine's DC measurement at the start of a fade sees no offset.
inline void fillSine(Block& block, long& position, float amplitude = 0.25f)
{
    for (int n = 0; n < block.numSamples(); ++n, ++position)
    {
        const auto value = static_cast<float>(
            amplitude * std::sin(2.0 * std::numbers::pi * static_cast<double>(position) / 32.0));
        for (auto& c : block.channels)
            c[static_cast<std::size_t>(n)] = value;
    }
}

} // namespace vor38::test
