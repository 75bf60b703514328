// Audio runs on one thread while another automates parameters, saves and restores state and takes
// A/B snapshots, as an editor and a host do. Built and run under ThreadSanitizer in CI.
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <random>
#include <thread>

TEST(Concurrency, StateAndAutomationFromAnotherThreadWhileAudioRuns)
{
    QuarvelAudioProcessor processor;
    processor.prepareToPlay(48000.0, 256);
    juce::MemoryBlock saved;
    processor.getStateInformation(saved);

    std::atomic<bool> running{true};
    std::atomic<bool> nonFinite{false};
    std::atomic<int> audioBlocks{0};
    std::thread audio(
        [&]
        {
            juce::AudioBuffer<float> buffer(2, 256);
            juce::MidiBuffer midi;
            int block = 0;
            // The audio thread stops only after it is told to and has also run at least 50 blocks,
            // so the later check on audioBlocks cannot fail just because the main loop finished
            // early.
            while (running.load() || block < 50)
            {
                for (int c = 0; c < 2; ++c)
                    for (int i = 0; i < 256; ++i)
                        buffer.setSample(c, i, 0.4f * std::sin(0.02f * float(i + block * 256)));
                processor.processBlock(buffer, midi);
                for (int c = 0; c < 2; ++c)
                    for (int i = 0; i < 256; ++i)
                        if (!std::isfinite(buffer.getSample(c, i)))
                            nonFinite.store(true);
                ++block;
                audioBlocks.store(block);
            }
        });

    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const auto& parameters = processor.getParameters();
    for (int round = 0; round < 300; ++round)
    {
        auto* p = parameters[static_cast<int>(random() % static_cast<unsigned>(parameters.size()))];
        // The bypass parameter is never automated here, while every other parameter may be.
        if (p != processor.bypassParam)
            p->setValueNotifyingHost(unit(random));
        if (round % 10 == 0)
        {
            juce::MemoryBlock snapshot;
            processor.getStateInformation(snapshot);
            // Every tenth round stores a fresh snapshot as the B state while audio is running, 30
            // times in all.
            processor.abCompare.stateB = snapshot;
            processor.abCompare.hasB = true;
        }
        if (round % 25 == 0)
            processor.setStateInformation(saved.getData(), static_cast<int>(saved.getSize()));
        std::this_thread::yield();
    }
    running.store(false);
    audio.join();

    EXPECT_FALSE(nonFinite.load());
    EXPECT_GE(audioBlocks.load(), 50);
}
