/*
 * Tests the drive engine's model switching and processing on engines built by the fixture. The
 * central test runs a switching engine and an idle twin on the same sine and checks that their
 * ratio follows a step table. The rest of the current step plays unchanged, then the level fades
 * out, a silent step carries the swap, and the level fades back in; mono streams get three extra
 * fade-out steps. Other tests cover where a first request starts, a second request during the
 * fade, each model's make-up gain, zero drive, non-finite input, block-length independence,
 * conditioning, drive clamping and prewarm determinism.
 */
#include "DriveEngineFixture.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <optional>
#include <random>

using namespace vor38::test;

namespace
{

// A model built from zeroTorchModel, which the switching test relies on as an identity model. The
// engine's output over its input then shows only the gains.
const std::string identityModel = modelText(zeroTorchModel(1));

// Gain of one step of the switch sequence: sample p of the step is multiplied by
// from + p (to - from) / testStepLength.
struct StepGain
{
    // Gain at the first sample of a step and the gain it ramps towards over the step's
    // testStepLength samples.
    double from, to;
};

// Fade-out levels for steps 11 down to 7 and fade-in levels for steps 5 to 1. The fade-in mirrors
// the fade-out: in5 equals out7 and in1 equals out11.
constexpr double out11 = 0.9330127, out10 = 0.75, out9 = 0.5, out8 = 0.25, out7 = 0.0669873;
constexpr double in5 = 0.0669873, in4 = 0.25, in3 = 0.5, in2 = 0.75, in1 = 0.9330127;

// Nine steps from step 8 onwards. Step 8 ramps from 1 to out8, the third entry is silent, in5 to
// in1 bring the level back, and the last step is unity. For example, sample 256 of step 8 gets 1 +
// 256 (0.25 - 1) / 512 = 0.625.
const std::vector<StepGain> fadeFromStep8 = {{1.0, out8}, {out7, out7}, {0.0, 0.0}, {0.0, in5}, {in4, in4},
                                             {in3, in3},  {in2, in2},   {in1, 1.0}, {1.0, 1.0}};

// The gain of the sample `sinceRequest` samples after a request that came `intoStep` samples into
// a step: the rest of that step plays unchanged, then one step after the other.
double expectedGain(int numChannels, int intoStep, long sinceRequest)
{
    std::vector<StepGain> steps;
    // A mono stream goes through four more steps before the shared part, 13 in all against 9 for
    // stereo.
    if (numChannels == 1)
        steps = {{1.0, 1.0}, {out11, out11}, {out10, out10}, {out9, out9}};
    steps.insert(steps.end(), fadeFromStep8.begin(), fadeFromStep8.end());

    // Samples counted from the first full step. With intoStep 100, the first 412 samples after the
    // request give negative values and keep unity gain.
    const long fromFirstStep = sinceRequest - (testStepLength - intoStep);
    if (fromFirstStep < 0)
        return 1.0;
    const auto step = static_cast<std::size_t>(fromFirstStep / testStepLength);
    // Past the table the sequence is over and the gain stays at 1.
    const auto [from, to] = step < steps.size() ? steps[step] : StepGain{1.0, 1.0};
    // Linear ramp within the step from `from` to `to`.
    return from + static_cast<double>(fromFirstStep % testStepLength) * (to - from) / testStepLength;
}

struct SequenceCase
{
    int numChannels;
    int blockSize;
};

// Gives each instance a name such as stereo512 or mono200.
std::string sequenceName(const ::testing::TestParamInfo<SequenceCase>& param)
{
    return std::string(param.param.numChannels == 1 ? "mono" : "stereo") +
           std::to_string(param.param.blockSize);
}

class SwitchSequence : public ::testing::TestWithParam<SequenceCase>
{
};

} // namespace

// Model 0 -> 2 (same make-up gain) on identity models: the switching engine's output divided by an
// idle engine's output is exactly the sequence's gain curve, step by step of 512 samples at 48 kHz,
// whatever the block length and wherever in a step the request comes.
TEST_P(SwitchSequence, FadesOutSwapsAndFadesInStepByStep)
{
    const auto [numChannels, blockSize] = GetParam();
    auto engine = makeEngine(identityModel);
    auto idle = makeEngine(identityModel);

    long position = 0;
    Block block(numChannels, blockSize), reference(numChannels, blockSize);
    // The loop stops at the first block boundary at or past 15000 samples, so where the request
    // falls depends on the block size. With 512 it stops at 15360, exactly 30 steps; with 7 it
    // stops at 15001, which is 153 samples into a step.
    while (position < 15000) // settle ramps and filters; a mono stream makes the engines see one channel
    {
        fillSine(block, position);
        // The copy gets its own sample vectors, and Block::data() fetches pointers afresh, so the
        // idle engine processes its own samples.
        reference = block;
        engine->processBlock(block.data(), numChannels, blockSize);
        idle->processBlock(reference.data(), numChannels, blockSize);
    }

    engine->requestModel(2);
    // makeEngine leaves the engine at the start of a step and position counts from there, so
    // position modulo the step length is how far into the current step the request lands.
    const int intoStep = static_cast<int>(position % testStepLength);
    const long requestedAt = position;
    // The sequence length is one spare step plus the table (9 steps for stereo, 13 for mono),
    // which covers the partial first step.
    const long sequenceLength = (numChannels == 1 ? 14 : 10) * testStepLength;
    while (position - requestedAt < sequenceLength)
    {
        fillSine(block, position);
        reference = block;
        engine->processBlock(block.data(), numChannels, blockSize);
        idle->processBlock(reference.data(), numChannels, blockSize);

        // Errors relative to the output's peak. After the swap the DC blockers restart, which leaves a
        // small transient.
        const bool afterSwap = engine->getCurrentModelIndex() == 2;
        const double tolerance = afterSwap ? 0.01 : 1e-4;
        // Peak output level: the 0.25 sine amplitude times model 0's make-up gain of 2.37, which
        // MakeupGainFollowsTheModel expects before any switch.
        const double peak = 0.25 * 2.37;
        for (int n = 0; n < blockSize; ++n)
        {
            // fillSine has already moved position past this block, so the block's first sample is
            // at position - blockSize.
            const long sinceRequest = position - blockSize + n - requestedAt;
            const double gain = expectedGain(numChannels, intoStep, sinceRequest);
            for (int c = 0; c < numChannels; ++c)
            {
                const double ref =
                    reference.channels[static_cast<std::size_t>(c)][static_cast<std::size_t>(n)];
                const double out = block.channels[static_cast<std::size_t>(c)][static_cast<std::size_t>(n)];
                ASSERT_NEAR(out, gain * ref, tolerance * peak)
                    << "sample " << sinceRequest << " after the request, channel " << c;
            }
        }
    }
    // Once the sequence has run, the engine is idle on the new model.
    EXPECT_EQ(engine->getCurrentModelIndex(), 2);
    EXPECT_EQ(engine->getTransitionStep(), 0);
    EXPECT_FALSE(engine->isBlendActive());
}

// Block sizes cover a size that divides a step (256), sizes larger than a step (1024, 8192), one
// that divides nothing (7), and the mono cases.
INSTANTIATE_TEST_SUITE_P(Streams, SwitchSequence,
                         ::testing::Values(SequenceCase{2, 512}, SequenceCase{2, 1024}, SequenceCase{2, 256},
                                           SequenceCase{2, 7}, SequenceCase{2, 8192}, SequenceCase{1, 512},
                                           SequenceCase{1, 200}),
                         sequenceName);

TEST(DriveEngine, FirstRequestAfterPrepareStartsAtStepEight)
{
    auto engine = makeEngine(identityModel);
    engine->requestModel(1);
    // The first request after makeEngine starts straight at step 8, with the blend on.
    EXPECT_EQ(engine->getTransitionStep(), 8);
    EXPECT_TRUE(engine->isBlendActive());
    // getModelIndex already reports the target, while getCurrentModelIndex still reports the model
    // that is playing.
    EXPECT_EQ(engine->getModelIndex(), 1);
    EXPECT_EQ(engine->getCurrentModelIndex(), 0) << "the old model plays until the swap";
}

TEST(DriveEngine, SecondRequestDuringTheFadeOutWins)
{
    auto engine = makeEngine(identityModel);
    Block block(2, 512);
    long position = 0;
    engine->requestModel(1);
    for (int b = 0; b < 3; ++b) // blend, step 8, step 7
    {
        fillSine(block, position);
        engine->processBlock(block.data(), 2, 512);
    }
    // The second request comes before the swap to model 1 and sets the sequence back to step 8.
    engine->requestModel(2);
    EXPECT_EQ(engine->getTransitionStep(), 8);
    for (int b = 0; b < 15; ++b)
    {
        fillSine(block, position);
        engine->processBlock(block.data(), 2, 512);
        // Model 1 never becomes current, not even for one block.
        ASSERT_NE(engine->getCurrentModelIndex(), 1) << "block " << b;
    }
    EXPECT_EQ(engine->getCurrentModelIndex(), 2);
    EXPECT_EQ(engine->getModelIndex(), 2);
}

TEST(DriveEngine, RequestForTheSelectedModelDoesNothing)
{
    auto engine = makeEngine(identityModel);
    engine->requestModel(0);
    // The fixture fills four slots, so index 7 is out of range. Neither this request nor the one
    // for the current model 0 starts a transition.
    engine->requestModel(7);
    EXPECT_EQ(engine->getTransitionStep(), 0);
    EXPECT_FALSE(engine->isBlendActive());
}

// After a switch the level is the new model's make-up gain: the one its file carries, else the gain
// the engine assumes for files without one (identity models, unity drive; the DC blockers pass
// 1.5 kHz unchanged).
TEST(DriveEngine, MakeupGainFollowsTheModel)
{
    struct Case
    {
        int target;
        std::optional<double> fileGain;
        float expected;
    };
    // Without a make-up gain in the file, the engine uses its own per-slot gain: 2.6 for slots 1
    // and 3, 2.37 for slot 2. With one in the file, that value wins.
    const Case cases[] = {{1, std::nullopt, 2.6f}, {2, std::nullopt, 2.37f}, {3, std::nullopt, 2.6f},
                          {2, 1.5, 1.5f},          {1, 0.5, 0.5f}};
    for (const auto& c : cases)
    {
        auto engine = makeEngine(identityModel);
        if (c.fileGain)
        {
            auto file = modelJson(zeroTorchModel(1));
            // Writes the make-up gain into the model's JSON before it is loaded into the target
            // slot.
            file["model_data"]["makeup_gain"] = *c.fileGain;
            const auto text = file.dump();
            engine->loadModel(c.target, text.data(), text.size());
        }
        Block block(2, 512);
        long position = 0;
        const auto peakOfNextBlock = [&]
        {
            fillSine(block, position, 0.25f);
            engine->processBlock(block.data(), 2, 512);
            float peak = 0.0f;
            for (const float x : block.channels[0])
                peak = std::max(peak, std::abs(x));
            // The left channel's peak over the 0.25 input amplitude gives the gain.
            return peak / 0.25f;
        };
        for (int b = 0; b < 10; ++b)
            peakOfNextBlock();
        EXPECT_NEAR(peakOfNextBlock(), 2.37f, 0.01f) << "model 0 before the switch";

        engine->requestModel(c.target);
        // 30 blocks are 15360 samples, longer than the whole stereo sequence, so the fade is over
        // before measuring.
        for (int b = 0; b < 30; ++b)
            peakOfNextBlock();
        EXPECT_NEAR(peakOfNextBlock(), c.expected, 0.01f) << "model " << c.target;
    }
}

TEST(DriveEngine, ZeroDriveGivesSilenceOnceTheDcBlockersSettle)
{
    const auto model = modelText(randomTorchModel(1, 7, 0.4));
    auto engine = makeEngine(model, 0.0f);
    Block block(2, 480);
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
    float lastPeak = 1.0f;
    for (int b = 0; b < 100; ++b) // 1 s
    {
        for (auto& c : block.channels)
            for (auto& x : c)
                x = noise(rng);
        engine->processBlock(block.data(), 2, 480);
        // Reset for each block, so only the last block of the second counts.
        lastPeak = 0.0f;
        for (const auto& c : block.channels)
            for (const float x : c)
                lastPeak = std::max(lastPeak, std::abs(x));
    }
    EXPECT_LT(lastPeak, 1e-5f);
}

TEST(DriveEngine, RecoversFromNonFiniteInput)
{
    const auto model = modelText(randomTorchModel(1, 8, 0.4));
    for (const float poison : {NAN, INFINITY, -INFINITY})
    {
        // A fresh engine for each poison value, so one value's recovery does not carry over to the
        // next.
        auto engine = makeEngine(model);
        Block block(2, 256);
        long position = 0;
        for (int b = 0; b < 8; ++b)
        {
            fillSine(block, position, 0.5f);
            // The poison goes into block 3, left channel, sample 100.
            if (b == 3)
                block.channels[0][100] = poison;
            engine->processBlock(block.data(), 2, 256);
            // Every output sample must be finite, both in the poisoned block and in the blocks
            // after it.
            for (const auto& c : block.channels)
                for (const float x : c)
                    ASSERT_TRUE(std::isfinite(x)) << "block " << b;
        }
        // The poisoned channel plays again.
        float peak = 0.0f;
        for (const float x : block.channels[0])
            peak = std::max(peak, std::abs(x));
        // Four blocks (1024 samples) after the poison, the left channel again carries more than
        // 0.1 of signal.
        EXPECT_GT(peak, 0.1f);
    }
}

TEST(DriveEngine, AnyBlockLengthGivesTheSameResult)
{
    const auto model = modelText(randomTorchModel(1, 9, 0.3));
    auto whole = makeEngine(model);
    auto pieces = makeEngine(model);
    Block big(2, 3000);
    long position = 0;
    fillSine(big, position, 0.4f);
    Block copy = big;
    whole->processBlock(big.data(), 2, 3000);
    for (int start = 0; start < 3000; start += 500)
    {
        // Pointers offset into the copy, so six 500-sample calls process the same 3000 samples in
        // place.
        float* chunk[2] = {copy.channels[0].data() + start, copy.channels[1].data() + start};
        pieces->processBlock(chunk, 2, 500);
    }
    // Exact equality: splitting a block must not change a single sample.
    EXPECT_EQ(big.channels, copy.channels);
}

TEST(DriveEngine, ConditionedModelRampsItsConditioningToTheDrive)
{
    const auto model = modelText(randomTorchModel(2, 10, 0.3));
    auto engine = makeEngine(model, 0.3f);
    EXPECT_TRUE(engine->isConditioned());
    // Right after makeEngine, the conditioning equals the drive it was given.
    EXPECT_FLOAT_EQ(engine->getLeftModel(0).getLastConditioning(), 0.3f);

    engine->setDrive(0.5f);
    Block block(2, 256);
    long position = 0;
    fillSine(block, position);
    engine->processBlock(block.data(), 2, 256);
    // The ramp to the new drive ends within a single 256-sample block.
    EXPECT_FLOAT_EQ(engine->getLeftModel(0).getLastConditioning(), 0.5f);
    EXPECT_FLOAT_EQ(engine->getRightModel(0).getLastConditioning(), 0.5f);
}

TEST(DriveEngine, DriveIsClampedToTheUnitRange)
{
    auto engine = std::make_unique<DriveDSP>();
    // Values above 1 clamp to 1, negative values and NaN go to 0, and values inside the range pass
    // through.
    for (const auto& [in, expected] : {std::pair{1.5f, 1.0f}, {-0.2f, 0.0f}, {0.4f, 0.4f}, {NAN, 0.0f}})
    {
        engine->setDrive(in);
        EXPECT_EQ(engine->getDrive(), expected);
    }
}

TEST(DriveEngine, PrewarmLeavesAStateThatDependsOnlyOnTheWarmUp)
{
    const auto model = modelText(randomTorchModel(1, 11, 0.4));
    auto a = makeEngine(model);
    auto b = makeEngine(model);
    Block noise(2, 256);
    long position = 0;
    fillSine(noise, position, 0.9f);
    a->processBlock(noise.data(), 2, 256); // a's models now hold a different state

    a->prewarmModel(a->getLeftModel(0), a->getRightModel(0), 1.0f);
    b->prewarmModel(b->getLeftModel(0), b->getRightModel(0), 1.0f);
    // Comparing the whole LstmState bytewise shows that prewarm overwrites every part of the state
    // that a's earlier block changed.
    EXPECT_EQ(0, std::memcmp(&a->getLeftModel(0).oneInputNetwork().state,
                             &b->getLeftModel(0).oneInputNetwork().state, sizeof(vor38::LstmState)));
    float h = 0.0f;
    for (const float v : a->getLeftModel(0).oneInputNetwork().state.h)
        h += std::abs(v);
    // A non-zero h rules out the trivial case where both states are simply zeroed.
    EXPECT_GT(h, 0.0f) << "the warm-up tone leaves the network in a non-zero state";
}
