/*
 * Checks what the processor reports to a host without rendering audio: which bus layouts it
 * accepts, its name, tail and MIDI flags, editor and bypass parameter, a single fixed program, bus
 * names and defaults, starting latency and A/B snapshot state, and repeated editor creation. Each
 * test builds its own processor.
 */
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

namespace
{
using Set = juce::AudioChannelSet;

// One layout to offer, the verdict expected for it, and a name to label failures.
struct LayoutCase
{
    const char* name;
    Set input;
    Set output;
    bool accepted;
};

// Builds a layout with exactly one input bus and one output bus.
juce::AudioProcessor::BusesLayout layoutOf(const LayoutCase& c)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add(c.input);
    layout.outputBuses.add(c.output);
    return layout;
}
} // namespace

TEST(HostBoundary, AcceptsOnlyMatchingMonoOrStereo)
{
    // Accepted only when both sides use the same set and it is mono or stereo; mixed mono and
    // stereo and every multichannel set are refused.
    const LayoutCase cases[] = {
        {"mono to mono", Set::mono(), Set::mono(), true},
        {"stereo to stereo", Set::stereo(), Set::stereo(), true},
        {"mono to stereo", Set::mono(), Set::stereo(), false},
        {"stereo to mono", Set::stereo(), Set::mono(), false},
        {"quad", Set::quadraphonic(), Set::quadraphonic(), false},
        {"5.1", Set::create5point1(), Set::create5point1(), false},
        {"LCR", Set::createLCR(), Set::createLCR(), false},
    };
    QuarvelAudioProcessor processor;
    for (const auto& c : cases)
        EXPECT_EQ(processor.checkBusesLayoutSupported(layoutOf(c)), c.accepted) << c.name;
}

TEST(HostBoundary, IdentityProgramsAndMidi)
{
    QuarvelAudioProcessor processor;
    EXPECT_EQ(processor.getName(), "VOR38");
    EXPECT_EQ(processor.getTailLengthSeconds(), 0.0);
    EXPECT_FALSE(processor.acceptsMidi());
    EXPECT_FALSE(processor.producesMidi());
    EXPECT_FALSE(processor.isMidiEffect());
    EXPECT_TRUE(processor.hasEditor());
    // No bypass parameter is exposed.
    EXPECT_EQ(processor.getBypassParameter(), nullptr);

    EXPECT_EQ(processor.getNumPrograms(), 1);
    EXPECT_EQ(processor.getCurrentProgram(), 0);
    // Program 5 is out of range for a single program, so the current program stays 0.
    processor.setCurrentProgram(5);
    EXPECT_EQ(processor.getCurrentProgram(), 0);
    // Renaming is ignored: the program name does not take the new text.
    processor.changeProgramName(0, "Renamed");
    EXPECT_EQ(processor.getProgramName(0), "");
}

TEST(HostBoundary, BusesAreNamedStereoAndEnabled)
{
    QuarvelAudioProcessor processor;
    ASSERT_EQ(processor.getBusCount(true), 1);
    ASSERT_EQ(processor.getBusCount(false), 1);
    EXPECT_EQ(processor.getBus(true, 0)->getName(), "Input");
    EXPECT_EQ(processor.getBus(false, 0)->getName(), "Output");
    // The input bus starts in stereo.
    EXPECT_EQ(processor.getBus(true, 0)->getCurrentLayout(), Set::stereo());
    EXPECT_TRUE(processor.getBus(false, 0)->isEnabled());
}

TEST(HostBoundary, FreshInstanceHasNoLatencyAndSnapshotA)
{
    QuarvelAudioProcessor processor;
    EXPECT_EQ(processor.getLatencySamples(), 0);
    EXPECT_TRUE(processor.abCompare.hasA);
    EXPECT_FALSE(processor.abCompare.hasB);
    EXPECT_TRUE(processor.abCompare.activeIsA);
    EXPECT_EQ(processor.abCompare.stateB.getSize(), 0u);

    // The fresh instance's snapshot A must equal the state it saves right now, while B holds no
    // bytes.
    juce::MemoryBlock now;
    processor.getStateInformation(now);
    EXPECT_EQ(processor.abCompare.stateA, now);
}

TEST(HostBoundary, EditorOpensAndClosesRepeatedly)
{
    QuarvelAudioProcessor processor;
    for (int i = 0; i < 3; ++i)
    {
        // The unique_ptr deletes each editor before the next is made, so three full create and
        // destroy cycles run.
        std::unique_ptr<juce::AudioProcessorEditor> editor(processor.createEditor());
        ASSERT_NE(editor, nullptr);
        EXPECT_GT(editor->getWidth(), 0);
    }
}
