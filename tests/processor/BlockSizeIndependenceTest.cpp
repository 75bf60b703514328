// What the processor does must not depend on how the host cuts its blocks: the whole chain with
// auto gain on, the start-up model switch, a second model switch and a drive move, rendered with
// host blocks of every size from 1 to 8192 samples (fixed or changing from call to call), equals
// the render in 512-sample blocks.
#include "ScriptedRender.h"

#include <gtest/gtest.h>

#include <random>

namespace
{
struct BlockCase
{
    const char* name;
    double sampleRate;
    std::vector<int> blockSizes; // taken in turn
    int announced;
};

// Sizes from 1 to 8192 in a fixed random order, many of them longer than the 512 announced.
std::vector<int> changingSizes()
{
    std::mt19937 random(13);
    std::uniform_int_distribution<int> size(1, 8192);
    std::vector<int> sizes{1, 2, 3};
    for (int i = 0; i < 60; ++i)
        sizes.push_back(i % 3 == 0 ? size(random) : size(random) % 700 + 1);
    return sizes;
}

const std::vector<ParameterChange> kSettings = {{0.0, "drive", 0.4f}};
// The start-up switch (model 0 to the default clean model), then to overdrive and a drive move.
const std::vector<ParameterChange> kChanges = {{0.21, "overdriveSwitch", 1.0f}, {0.4, "drive", 0.9f}};
constexpr double kSeconds = 0.6;

class BlockSizes : public ::testing::TestWithParam<BlockCase>
{
};

TEST_P(BlockSizes, RenderEqualsTheRenderIn512SampleBlocks)
{
    const auto& c = GetParam();
    const auto input = guitarLikeSignal(c.sampleRate, kSeconds);
    const auto reference = renderScripted(input, c.sampleRate, {512}, 512, kSettings, kChanges);
    const auto output = renderScripted(input, c.sampleRate, c.blockSizes, c.announced, kSettings, kChanges);

    float peakDifference = 0.0f;
    float peak = 0.0f;
    for (size_t ch = 0; ch < output.size(); ++ch)
        for (size_t n = 0; n < output[ch].size(); ++n)
        {
            peakDifference = std::max(peakDifference, std::abs(output[ch][n] - reference[ch][n]));
            peak = std::max(peak, std::abs(reference[ch][n]));
        }
    EXPECT_LE(peakDifference, 1e-5f);
    EXPECT_GT(peak, 0.05f) << "the render must carry sound";
}

std::vector<BlockCase> blockCases()
{
    std::vector<BlockCase> cases;
    for (const double rate : {48000.0, 44100.0, 192000.0})
    {
        for (const int size : {1, 7, 32, 64, 4096, 8192})
            cases.push_back({"fixed", rate, {size}, size});
        cases.push_back({"changing", rate, changingSizes(), 512});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(HostBlocks, BlockSizes, ::testing::ValuesIn(blockCases()),
                         [](const auto& info)
                         {
                             const auto& c = info.param;
                             const auto size =
                                 c.blockSizes.size() == 1 ? std::to_string(c.blockSizes[0]) : "";
                             return std::string(c.name) + size + "At" + std::to_string(int(c.sampleRate));
                         });
} // namespace
