/*
 * Runs RT_LSTM on every SIMD path the CPU offers and compares it against ReferenceLstm, against
 * itself run sample by sample, and against itself paired in stereo. loaded builds a model from a
 * TestModels network and forces one path. testInput gives reproducible audio-like input, and the
 * RtLstmPaths suite repeats each test for every entry of availableSimdPaths. The SimdDispatch
 * tests check that the VOR38_SIMD environment variable and lstmKernels fall back to the fastest
 * path when a named path is unavailable or unknown.
 */
#include "../support/EnvironmentVariable.h"
#include "TestModels.h"
#include "drive/RT_LSTM.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <string>
#include <vector>

using vor38::SimdPath;
using vor38::test::modelText;
using vor38::test::randomTorchModel;
using vor38::test::ReferenceLstm;
using vor38::test::TorchModel;

namespace
{

// Each call gives a separate model with its own recurrent state. The path is set after loading, so
// every kernel path runs the same weights.
std::unique_ptr<RT_LSTM> loaded(const TorchModel& m, SimdPath path)
{
    auto model = std::make_unique<RT_LSTM>();
    const auto text = modelText(m);
    model->load_json(text.data(), text.size());
    model->setSimdPath(path);
    return model;
}

// Audio-like input: a slowly swept sine plus noise, peaks near 1.
std::vector<float> testInput(std::size_t n, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> noise(-0.2f, 0.2f);
    std::vector<float> x(n);
    double phase = 0.0;
    for (std::size_t k = 0; k < n; ++k)
    {
        // The frequency sweeps from 50 Hz to 2050 Hz over each 48000 samples, then starts again.
        // For example, k = 24000 gives 1050 Hz.
        phase +=
            2.0 * 3.14159265358979 * (50.0 + 2000.0 * static_cast<double>(k % 48000) / 48000.0) / 48000.0;
        // An amplitude of 0.8 plus noise within ±0.2 keeps samples within ±1.0.
        x[k] = static_cast<float>(0.8 * std::sin(phase)) + noise(rng);
    }
    return x;
}

// 1,000,000 samples for the full accuracy figure: VOR38_ACCURACY_SAMPLES=1000000.
std::size_t accuracySamples()
{
    const char* env = std::getenv("VOR38_ACCURACY_SAMPLES");
    // The default is 50000 samples. A value atol cannot read gives 0, which runs no samples at
    // all.
    return env != nullptr ? static_cast<std::size_t>(std::atol(env)) : 50000;
}

class RtLstmPaths : public ::testing::TestWithParam<SimdPath>
{
};

// Names each parameterised instance after its SIMD path, so failures show which kernel ran.
std::string pathName(const ::testing::TestParamInfo<SimdPath>& info)
{
    return vor38::simdPathName(info.param);
}

} // namespace

// The fast kernels (approximate activations, single precision) against a double-precision
// reference of PyTorch's equations, mono and stereo. The two stereo channels get different input so
// that the stereo kernel itself runs.
TEST_P(RtLstmPaths, MatchesDoublePrecisionReferenceWithin1e5)
{
    const auto torch = randomTorchModel(1, 42);
    // Three separate models, because each carries its own state through the whole run.
    auto left = loaded(torch, GetParam());
    auto right = loaded(torch, GetParam());
    auto mono = loaded(torch, GetParam());
    ReferenceLstm referenceLeft(torch), referenceRight(torch);

    const std::size_t n = accuracySamples();
    // Different seeds give the two stereo channels different input, so the stereo kernel cannot
    // take its in-step shortcut.
    const auto inputLeft = testInput(n, 1), inputRight = testInput(n, 6);
    std::vector<float> l = inputLeft, r = inputRight, m = inputLeft;
    constexpr int block = 512;
    for (std::size_t start = 0; start < n; start += block)
    {
        // The last block is shorter when n is not a multiple of 512. For example, n = 50000 ends
        // with 50000 - 97 * 512 = 336 samples.
        const int count = static_cast<int>(std::min<std::size_t>(block, n - start));
        RT_LSTM::processStereo(*left, *right, l.data() + start, r.data() + start, count);
        mono->process(m.data() + start, count);
    }

    double maxError = 0.0;
    for (std::size_t k = 0; k < n; ++k)
    {
        // Each reference is stepped once per sample in order, matching the state the models built
        // up block by block.
        const double expectedLeft = referenceLeft.step(inputLeft[k]);
        const double expectedRight = referenceRight.step(inputRight[k]);
        maxError = std::max({maxError, std::abs(l[k] - expectedLeft), std::abs(r[k] - expectedRight),
                             std::abs(m[k] - expectedLeft)});
        // Mono and the stereo left channel see the same input and must agree bit for bit, not just
        // within tolerance.
        ASSERT_EQ(m[k], l[k]) << "the mono and stereo kernels differ at " << k;
    }
    // Records the figure in the test output as well as printing it.
    RecordProperty("maxAbsError", std::to_string(maxError));
    std::printf("%s: max |error| over %zu samples: %.3g\n", vor38::simdPathName(GetParam()), n, maxError);
    EXPECT_LT(maxError, 1e-5);
}

// A mono source on a stereo track: the channels run once while they are in step, and part exactly
// where a channel on its own would, both unconditioned and conditioned.
TEST_P(RtLstmPaths, StereoChannelsInStepGiveWhatEachChannelGivesOnItsOwn)
{
    // One input runs the unconditioned calls; two inputs run the conditioned ones.
    for (const int inputs : {1, 2})
    {
        SCOPED_TRACE(inputs);
        // A scale of 0.5 gives larger weights than the default, so a state difference shows
        // clearly in the output.
        const auto torch = randomTorchModel(inputs, 49, 0.5);
        auto left = loaded(torch, GetParam()), right = loaded(torch, GetParam());
        auto soloLeft = loaded(torch, GetParam()), soloRight = loaded(torch, GetParam());

        // Blocks 0-2 identical, then the right channel alone changes, then both get the same input
        // again while their states still differ.
        constexpr int block = 64;
        auto l = testInput(5 * block, 7), r = l;
        const auto other = testInput(block, 8);
        // Only block 3 (samples 192 to 255) differs on the right. Block 4 gives both channels the
        // same input again while their states still differ.
        std::copy(other.begin(), other.end(), r.begin() + 3 * block);
        auto sl = l, sr = r;

        for (int b = 0; b < 5; ++b)
        {
            // The conditioning rises per block: 0.2, 0.4, 0.6, 0.8 and 1.0.
            const float conditioning = 0.2f * static_cast<float>(b + 1);
            const auto at = [b](std::vector<float>& x) { return x.data() + b * block; };
            if (inputs == 1)
            {
                RT_LSTM::processStereo(*left, *right, at(l), at(r), block);
                soloLeft->process(at(sl), block);
                soloRight->process(at(sr), block);
            }
            else
            {
                RT_LSTM::processStereoConditioned(*left, *right, at(l), at(r), block, conditioning);
                soloLeft->processConditioned(at(sl), block, conditioning);
                soloRight->processConditioned(at(sr), block, conditioning);
            }
        }
        EXPECT_EQ(l, sl);
        EXPECT_EQ(r, sr);
        // The channels must actually have parted, or the equality checks above would prove nothing
        // about the split.
        EXPECT_NE(l, r);
        // The right channel's last conditioning must match its solo run after the shared stereo
        // calls.
        EXPECT_EQ(right->getLastConditioning(), soloRight->getLastConditioning());
    }
}

TEST_P(RtLstmPaths, SampleBySampleEqualsBlockProcessing)
{
    const auto torch = randomTorchModel(1, 43);
    auto perSample = loaded(torch, GetParam());
    auto perBlock = loaded(torch, GetParam());
    auto input = testInput(300, 2);
    std::vector<float> block = input;
    // The whole input goes through in one call, against one call per sample below. Outputs must be
    // bit-identical.
    perBlock->process(block.data(), static_cast<int>(block.size()));
    for (std::size_t k = 0; k < input.size(); ++k)
        ASSERT_EQ(perSample->process(input[k]), block[k]) << k;
}

TEST_P(RtLstmPaths, StereoWithDifferentNetworksRunsEachOnItsOwn)
{
    // Two different seeds give the channels different networks, so they cannot share any work.
    const auto a = randomTorchModel(1, 44), b = randomTorchModel(1, 45);
    auto left = loaded(a, GetParam()), right = loaded(b, GetParam());
    auto soloLeft = loaded(a, GetParam()), soloRight = loaded(b, GetParam());
    auto l = testInput(200, 3), r = testInput(200, 4);
    auto sl = l, sr = r;
    RT_LSTM::processStereo(*left, *right, l.data(), r.data(), 200);
    soloLeft->process(sl.data(), 200);
    soloRight->process(sr.data(), 200);
    EXPECT_EQ(l, sl);
    EXPECT_EQ(r, sr);
}

TEST_P(RtLstmPaths, ConditioningRampsFromTheLastValueToTheNewOne)
{
    const auto torch = randomTorchModel(2, 46, 0.5);
    auto model = loaded(torch, GetParam());
    auto stereoLeft = loaded(torch, GetParam());
    auto stereoRight = loaded(torch, GetParam());
    ReferenceLstm reference(torch);
    // Steps with the conditioning held at 1.0 from the start, to show the ramp changes the output.
    ReferenceLstm unramped(torch);

    const std::vector<float> input{0.1f, -0.3f, 0.5f, 0.2f, -0.1f, 0.4f, -0.6f, 0.3f};
    // Last value 0, new value 1: the first block uses 0.25, 0.5, 0.75, 1.0; the second 1.0 throughout.
    const double expectedConditioning[] = {0.25, 0.5, 0.75, 1.0, 1.0, 1.0, 1.0, 1.0};

    std::vector<float> mono = input, l = input, r = input;
    for (int b = 0; b < 2; ++b)
    {
        // Both blocks ask for 1.0. Only the first block ramps, because by the second the last
        // value is already 1.0.
        model->processConditioned(mono.data() + 4 * b, 4, 1.0f);
        RT_LSTM::processStereoConditioned(*stereoLeft, *stereoRight, l.data() + 4 * b, r.data() + 4 * b, 4,
                                          1.0f);
    }

    double unrampedDifference = 0.0;
    for (std::size_t k = 0; k < input.size(); ++k)
    {
        const double expected = reference.step({input[k], expectedConditioning[k]});
        EXPECT_NEAR(mono[k], expected, 1e-5) << k;
        EXPECT_NEAR(l[k], expected, 1e-5) << k;
        // Both stereo channels get identical input and networks, so their outputs must be
        // identical.
        EXPECT_EQ(l[k], r[k]) << k;
        unrampedDifference =
            std::max(unrampedDifference, std::abs(unramped.step({input[k], 1.0}) - expected));
    }
    // Without a measurable gap from the unramped run, matching the ramped reference would not show
    // that ramping happened.
    EXPECT_GT(unrampedDifference, 1e-4)
        << "the conditioning input must matter for this check to mean anything";
    EXPECT_EQ(model->getLastConditioning(), 1.0f);
}

TEST_P(RtLstmPaths, ResetClearsTheStateOfTheRunningNetwork)
{
    const auto torch = randomTorchModel(1, 47);
    auto used = loaded(torch, GetParam());
    auto fresh = loaded(torch, GetParam());
    auto warm = testInput(100, 5);
    // One hundred samples move the state away from its initial values before reset is tested.
    used->process(warm.data(), 100);
    used->reset();
    for (const float x : {0.3f, -0.2f, 0.9f})
        EXPECT_EQ(used->process(x), fresh->process(x));
}

TEST_P(RtLstmPaths, NonFiniteInputLeavesTheStateFinite)
{
    auto model = loaded(randomTorchModel(1, 48), GetParam());
    // NaN and both infinities are fed in between finite samples. Every cell and hidden value must
    // stay finite, as must the next output.
    std::vector<float> x{0.5f, NAN, INFINITY, -INFINITY, 0.25f};
    model->process(x.data(), static_cast<int>(x.size()));
    for (const float h : model->oneInputNetwork().state.h)
        EXPECT_TRUE(std::isfinite(h));
    for (const float c : model->oneInputNetwork().state.c)
        EXPECT_TRUE(std::isfinite(c));
    EXPECT_TRUE(std::isfinite(model->process(0.1f)));
}

INSTANTIATE_TEST_SUITE_P(SimdPaths, RtLstmPaths, ::testing::ValuesIn(vor38::availableSimdPaths()), pathName);

// VOR38_SIMD names a path; one this CPU lacks, or a name that is none, gives the fastest path.
TEST(SimdDispatch, EnvironmentForcesAnAvailablePath)
{
    // The expected result for any path the CPU lacks and for any unknown name.
    const auto fastest = vor38::fastestSimdPath();
    const struct
    {
        const char* value;
        SimdPath expected;
    } cases[] = {
        {"avx512", vor38::simdPathAvailable(SimdPath::avx512) ? SimdPath::avx512 : fastest},
        {"avx2", vor38::simdPathAvailable(SimdPath::avx2) ? SimdPath::avx2 : fastest},
        {"baseline", vor38::simdPathAvailable(SimdPath::baseline) ? SimdPath::baseline : fastest},
        {"neon", vor38::simdPathAvailable(SimdPath::neon) ? SimdPath::neon : fastest},
        {"plain", SimdPath::plain},
        {"avx1024", fastest},
        {"", fastest},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.value);
        vor38::test::setEnvironmentVariable("VOR38_SIMD", c.value);
        EXPECT_EQ(vor38::defaultSimdPath(), c.expected);
        // A newly constructed RT_LSTM is expected to start on the same path the environment
        // selects.
        EXPECT_EQ(RT_LSTM().getSimdPath(), c.expected);
    }
    // Removing the variable keeps later tests off the forced path, and the default returns to the
    // fastest path.
    vor38::test::unsetEnvironmentVariable("VOR38_SIMD");
    EXPECT_EQ(vor38::defaultSimdPath(), fastest);
}

// Every build runs the plain kernels; asking for a path this CPU lacks gives the fastest one's.
TEST(SimdDispatch, KernelsOfAnUnavailablePathAreTheFastestOnes)
{
    EXPECT_TRUE(vor38::simdPathAvailable(SimdPath::plain));
    for (const SimdPath path :
         {SimdPath::baseline, SimdPath::avx2, SimdPath::avx512, SimdPath::neon, SimdPath::plain})
    {
        SCOPED_TRACE(vor38::simdPathName(path));
        const auto expected = vor38::simdPathAvailable(path) ? path : vor38::fastestSimdPath();
        // lstmKernels reports the path whose kernels it actually returns.
        EXPECT_EQ(vor38::lstmKernels(path).path, expected);
        // Each path name parses back to the same path.
        EXPECT_EQ(vor38::parseSimdPath(vor38::simdPathName(path)), path);
    }
}
