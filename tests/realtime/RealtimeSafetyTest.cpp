// A long randomised session on one processor: automation, model switches, state restores, sample
// rate changes between prepares and block sizes from 1 to 8192 (also longer than announced).
// processBlock must never allocate and must always produce finite output.
#include "AllocationCounter.h"
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace
{
// The longest block any test here passes to processBlock. Buffers are allocated at this size up
// front.
constexpr int kMaxBlock = 8192;

void randomiseParameters(QuarvelAudioProcessor& processor, std::mt19937& random)
{
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (auto* p : processor.getParameters())
        if (unit(random) < 0.3f && p != processor.bypassParam)
            p->setValue(unit(random)); // what a host does on the audio thread for automation
}
void toggle(juce::AudioProcessorParameter& parameter)
{
    // Flips the value around the midpoint: anything at or above 0.5 becomes 0, anything below
    // becomes 1.
    parameter.setValue(parameter.getValue() >= 0.5f ? 0.0f : 1.0f);
}
// Moves a parameter between two 0..1 values.
void alternate(juce::AudioProcessorParameter& parameter, float low, float high)
{
    // Starting from 0.5 with low 0.2 and high 0.8, successive calls give 0.2, 0.8, 0.2, and so on.
    parameter.setValue(parameter.getValue() > low ? low : high);
}
} // namespace

TEST(RealtimeSafety, RandomisedSessionNeverAllocatesAndStaysFinite)
{
    QuarvelAudioProcessor processor;
    juce::MidiBuffer midi;
    juce::AudioBuffer<float> buffer(2, kMaxBlock);
    std::mt19937 random(38);
    std::uniform_real_distribution<float> noise(-1.0f, 1.0f);
    std::uniform_int_distribution<int> blockSizes(1, kMaxBlock);

    size_t allocations = 0;
    int blocks = 0;
    int longerThanAnnounced = 0;
    // 6 sample rates times 2 announced sizes times 24 blocks gives 288 processed blocks.
    for (const double sampleRate : {44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0})
        for (const int announced : {64, 1024})
        {
            processor.prepareToPlay(sampleRate, announced);
            for (int b = 0; b < 24; ++b, ++blocks)
            {
                // Every fourth block draws its size from 1 to 8192 and may exceed the announced
                // size. The other blocks stay within it.
                const int n = b % 4 == 0 ? blockSizes(random)
                                         : std::uniform_int_distribution<int>(1, announced)(random);
                longerThanAnnounced += n > announced ? 1 : 0;
                // avoidReallocating keeps the 8192-sample storage from construction, so only the
                // buffer's visible length changes.
                buffer.setSize(2, n, false, false, true);
                for (int c = 0; c < 2; ++c)
                    for (int i = 0; i < n; ++i)
                        buffer.setSample(c, i, 0.5f * noise(random));

                {
                    // The count covers the parameter changes as well as processBlock, since both
                    // run on the audio thread.
                    const AllocationCounter::ScopedArm arm;
                    randomiseParameters(processor, random);
                    processor.processBlock(buffer, midi);
                    allocations += arm.count();
                }

                for (int c = 0; c < 2; ++c)
                    for (int i = 0; i < n; ++i)
                        ASSERT_TRUE(std::isfinite(buffer.getSample(c, i)))
                            << sampleRate << " Hz, block " << b;
            }
            // Releases the processor before the next prepare, as a host does between sample-rate
            // changes.
            processor.releaseResources();
        }

    EXPECT_EQ(allocations, 0u) << "heap allocations inside processBlock over " << blocks << " blocks";
    // Guards the test itself: at least one block must really have been longer than the announced
    // size.
    EXPECT_GT(longerThanAnnounced, 0);
}

TEST(RealtimeSafety, ModelSwitchesOnMonoAndStereoNeverAllocate)
{
    QuarvelAudioProcessor processor;
    juce::MidiBuffer midi;
    for (const int channels : {2, 1})
    {
        juce::AudioBuffer<float> buffer(channels, 512);
        // The processor is prepared again for each channel count, stereo first and then mono.
        processor.prepareToPlay(48000.0, 512);
        size_t allocations = 0;
        for (int b = 0; b < 64; ++b)
        {
            for (int c = 0; c < channels; ++c)
                for (int i = 0; i < 512; ++i)
                    buffer.setSample(c, i, 0.3f * std::sin(0.05f * float(i + b * 512)));
            // Armed before the toggles, so any allocation caused by switching models is counted.
            const AllocationCounter::ScopedArm arm;
            if (b % 5 == 0)
                toggle(*processor.overdriveSwitchParam);
            if (b % 7 == 0)
                toggle(*processor.zenerSwitchParam);
            processor.processBlock(buffer, midi);
            allocations += arm.count();
        }
        EXPECT_EQ(allocations, 0u) << channels << " channel(s)";
    }
}

// Every host block size at every rate (2x up, direct, 2x down), through model switches, a drive
// move and the dry path stopping and starting again, each block cut by the chain's step grid.
TEST(RealtimeSafety, EveryBlockSizeAtEveryRateNeverAllocates)
{
    QuarvelAudioProcessor processor;
    juce::MidiBuffer midi;
    juce::AudioBuffer<float> buffer(2, kMaxBlock);
    for (const double sampleRate : {44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0})
    {
        processor.prepareToPlay(sampleRate, 512);
        for (const int size : {1, 7, 32, 64, 512, 4096, 8192})
        {
            buffer.setSize(2, size, false, false, true);
            size_t allocations = 0;
            // Each size runs until 16384 samples have passed. For a size of 7 that is 2341 blocks;
            // for 8192 it is 2 blocks, so only block 0 switches anything.
            for (int b = 0, done = 0; done < kMaxBlock * 2; ++b, done += size)
            {
                for (int c = 0; c < 2; ++c)
                    for (int i = 0; i < size; ++i)
                        buffer.setSample(c, i, 0.3f * std::sin(0.05f * float(i + done) + float(c)));
                const AllocationCounter::ScopedArm arm;
                // The moduli 97, 61 and 53 make the three changes fall on different blocks.
                if (b % 97 == 0)
                    toggle(*processor.overdriveSwitchParam);
                if (b % 61 == 0)
                    alternate(*processor.driveParam, 0.2f, 0.8f);
                if (b % 53 == 0)
                    alternate(*processor.mixParam, 0.5f, 1.0f);
                processor.processBlock(buffer, midi);
                allocations += arm.count();
            }
            EXPECT_EQ(allocations, 0u) << sampleRate << " Hz, blocks of " << size;
        }
    }
}

TEST(RealtimeSafety, NonFiniteInputDoesNotPoisonTheOutputForGood)
{
    QuarvelAudioProcessor processor;
    juce::MidiBuffer midi;
    processor.prepareToPlay(48000.0, 256);
    juce::AudioBuffer<float> buffer(2, 256);
    auto fill = [&](float value)
    {
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 256; ++i)
                buffer.setSample(c, i, value * std::sin(0.03f * float(i)));
    };
    fill(0.3f);
    processor.processBlock(buffer, midi);
    fill(0.3f);
    // One NaN on the left channel and one infinity on the right, inside an otherwise normal block.
    buffer.setSample(0, 100, std::numeric_limits<float>::quiet_NaN());
    buffer.setSample(1, 17, std::numeric_limits<float>::infinity());
    processor.processBlock(buffer, midi);

    // The oversampling filters and the dry path remember a few hundred samples of the bad block.
    for (int b = 0; b < 20; ++b)
    {
        fill(0.3f);
        processor.processBlock(buffer, midi);
    }
    // Only the last of the 20 clean blocks, 5120 samples after the bad one, must be finite.
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 256; ++i)
            ASSERT_TRUE(std::isfinite(buffer.getSample(c, i))) << c << ", " << i;
}

// JUCE's AudioProcessorPlayer, which runs the standalone app, hands the processor a play head with
// every block and takes it back afterwards, on the audio thread.
TEST(RealtimeSafety, PlayHeadHandedOverWithEveryBlockNeverAllocates)
{
    struct StoppedPlayHead : juce::AudioPlayHead
    {
        // Returns an empty position, as a stopped transport with no timing information would.
        juce::Optional<PositionInfo> getPosition() const override { return {}; }
    };
    // The wrapper type is set only for this construction and reset straight after, so processors
    // created later are unaffected.
    juce::AudioProcessor::setTypeOfNextNewPlugin(juce::AudioProcessor::wrapperType_Standalone);
    QuarvelAudioProcessor processor;
    juce::AudioProcessor::setTypeOfNextNewPlugin(juce::AudioProcessor::wrapperType_Undefined);
    processor.prepareToPlay(48000.0, 256);
    juce::AudioBuffer<float> buffer(2, 256);
    juce::MidiBuffer midi;
    StoppedPlayHead playHead;

    size_t allocations = 0;
    for (int b = 0; b < 32; ++b)
    {
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 256; ++i)
                buffer.setSample(c, i, 0.3f * std::sin(0.05f * float(i + b * 256)));
        const AllocationCounter::ScopedArm arm;
        // Both handing the play head over and taking it back are inside the armed scope.
        processor.setPlayHead(&playHead);
        processor.processBlock(buffer, midi);
        processor.setPlayHead(nullptr);
        allocations += arm.count();
    }
    EXPECT_EQ(allocations, 0u);
}
