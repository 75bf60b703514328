// The built VST3 and LV2 bundles, loaded through JUCE's hosting classes, give the same output at
// every host block size: auto gain on, the start-up model switch, a second model switch and a drive
// move inside the render, each written between two blocks as an automating host does.
#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include "HostedBundle.h"

#include <cmath>
#include <numbers>
#include <random>

namespace
{
using Format = HostedFormat;

// A parameter change at a time, by the parameter's name and its 0..1 value.
struct Change
{
    // Time in the render at which the change is written, rounded to a sample: 0.15 s at 48000 Hz
    // is sample 7200.
    double seconds;
    const char* name;
    float value;
};

// Notes of decaying harmonics, the right channel a little later than the left.
juce::AudioBuffer<float> notes(double sampleRate, double seconds)
{
    // Note i starts at starts[i] seconds and plays frequencies[i].
    const double starts[] = {0.0, 0.12, 0.27, 0.41};
    const double frequencies[] = {110.0, 146.8, 196.0, 82.4};
    juce::AudioBuffer<float> buffer(2, static_cast<int>(seconds * sampleRate));
    for (int c = 0; c < 2; ++c)
        for (int n = 0; n < buffer.getNumSamples(); ++n)
        {
            // The right channel (c = 1) runs 3 ms behind the left.
            const double t = n / sampleRate - 0.003 * c;
            double x = 0.0;
            // Each note sums six harmonics, harmonic h at amplitude 1/h decaying at rate 3 + h;
            // the loop condition skips notes whose start is still ahead.
            for (int i = 0; i < 4; ++i)
                for (int h = 1; h <= 6 && t > starts[i]; ++h)
                    x += std::exp(-(t - starts[i]) * (3.0 + h)) / h *
                         std::sin(2.0 * std::numbers::pi * frequencies[i] * h * (t - starts[i]));
            buffer.setSample(c, n, static_cast<float>(0.3 * x));
        }
    return buffer;
}

// Renders `input` with host blocks taken in turn from `blockSizes`, cut where a change is due.
juce::AudioBuffer<float> render(Format format, const juce::AudioBuffer<float>& input, double sampleRate,
                                const std::vector<int>& blockSizes, int announced,
                                const std::vector<Change>& changes)
{
    auto plugin = loadBundle(format, sampleRate, announced);
    if (plugin == nullptr)
    {
        ADD_FAILURE() << "cannot load the " << formatName(format) << " bundle";
        return {};
    }
    auto parameter = [&](const char* name) -> juce::AudioProcessorParameter*
    {
        for (auto* p : plugin->getParameters())
            if (p->getName(100) == name)
                return p;
        ADD_FAILURE() << "no parameter " << name;
        return nullptr;
    };
    // Drive is set before prepareToPlay, so every render starts from the same setting.
    parameter("Drive")->setValueNotifyingHost(0.4f);
    plugin->prepareToPlay(sampleRate, announced);

    juce::AudioBuffer<float> output(input);
    juce::MidiBuffer midi;
    size_t nextChange = 0;
    size_t nextSize = 0;
    for (int start = 0; start < input.getNumSamples();)
    {
        // Block sizes repeat in turn once the list runs out.
        int end = std::min(input.getNumSamples(), start + blockSizes[nextSize++ % blockSizes.size()]);
        // Changes due at or before `start` are written before this block. The first later change
        // cuts the block so that it begins the next one: with 512-sample blocks, the block from
        // 7168 would end at 7680 but stops at 7200, and the next block writes Drive at 7200.
        for (; nextChange < changes.size(); ++nextChange)
        {
            const auto at = static_cast<int>(std::llround(changes[nextChange].seconds * sampleRate));
            if (at > start)
            {
                end = std::min(end, at);
                break;
            }
            parameter(changes[nextChange].name)->setValueNotifyingHost(changes[nextChange].value);
        }
        // The block views `output` from `start` on, so in-place processing fills `output`
        // directly.
        juce::AudioBuffer<float> block(output.getArrayOfWritePointers(), 2, start, end - start);
        plugin->processBlock(block, midi);
        start = end;
    }
    plugin->releaseResources();
    return output;
}

std::vector<int> changingSizes()
{
    // A fixed seed gives the same sizes in every run and for both formats.
    std::mt19937 random(38);
    std::uniform_int_distribution<int> size(1, 2000);
    // 1, the announced maximum of 8192 and 3 come first, then 40 random sizes from 1 to 2000.
    std::vector<int> sizes{1, 8192, 3};
    for (int i = 0; i < 40; ++i)
        sizes.push_back(size(random));
    return sizes;
}

class HostBlockSizes : public ::testing::TestWithParam<Format>
{
};

TEST_P(HostBlockSizes, EveryBlockSizeGivesTheRenderIn512SampleBlocks)
{
    constexpr double rate = 48000.0;
    const std::vector<Change> changes = {{0.15, "Overdrive Switch", 1.0f}, {0.3, "Drive", 0.9f}};
    const auto input = notes(rate, 0.5);
    const auto reference = render(GetParam(), input, rate, {512}, 512, changes);
    // Rules out a silent reference, which would make every comparison pass.
    ASSERT_GT(reference.getMagnitude(0, reference.getNumSamples()), 0.05f);
    // Compared with a render without changes, the reference must differ by more than 0.01, or the
    // changes did not reach the plug-in.
    const auto unchanged = render(GetParam(), input, rate, {512}, 512, {});
    float changedBy = 0.0f;
    for (int n = 0; n < reference.getNumSamples(); ++n)
        changedBy = std::max(changedBy, std::abs(reference.getSample(0, n) - unchanged.getSample(0, n)));
    ASSERT_GT(changedBy, 0.01f) << "the parameter changes must reach the plug-in";

    // Each case pairs its block sizes with the maximum announced to prepareToPlay; the changing
    // sizes announce 8192, their largest.
    const std::pair<std::vector<int>, int> cases[] = {
        {{1}, 1}, {{7}, 7}, {{32}, 32}, {{64}, 64}, {{4096}, 4096}, {{8192}, 8192}, {changingSizes(), 8192}};
    for (const auto& [sizes, announced] : cases)
    {
        SCOPED_TRACE("blocks of " + (sizes.size() == 1 ? std::to_string(sizes[0]) : "changing sizes"));
        const auto output = render(GetParam(), input, rate, sizes, announced, changes);
        ASSERT_EQ(output.getNumSamples(), reference.getNumSamples());
        float peakDifference = 0.0f;
        for (int c = 0; c < 2; ++c)
            for (int n = 0; n < output.getNumSamples(); ++n)
                peakDifference =
                    std::max(peakDifference, std::abs(output.getSample(c, n) - reference.getSample(c, n)));
        // Every sample on both channels must match the 512-sample reference within 1e-5.
        EXPECT_LE(peakDifference, 1e-5f);
    }
}

// Test names come from formatName: VST3 and LV2.
INSTANTIATE_TEST_SUITE_P(Formats, HostBlockSizes, ::testing::Values(Format::vst3, Format::lv2),
                         [](const auto& info) { return std::string(formatName(info.param)); });
} // namespace
