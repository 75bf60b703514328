// Proves that the engine's audio-thread work allocates nothing: this test program replaces the
// global allocation functions with counting ones.
#include "AllocationCounter.h"
#include "DriveEngineFixture.h"

#include <gtest/gtest.h>

using namespace vor38::test;

TEST(DriveEngineAllocations, CountingWorks)
{
    static int* volatile escaped = nullptr; // keeps the compiler from eliding the allocation
    const AllocationCounter::ScopedArm arm;
    escaped = new int(3);
    delete escaped;
    EXPECT_EQ(arm.count(), 1u);
}

TEST(DriveEngineAllocations, ProcessingSwitchingAndPrewarmAllocateNothing)
{
    const auto plain = modelText(randomTorchModel(1, 1, 0.3));
    const auto conditioned = modelText(randomTorchModel(2, 2, 0.3));
    auto engine = makeEngine(plain);
    engine->loadModel(3, conditioned.data(), conditioned.size());

    // Blocks of every kind: announced, longer than announced (2x oversampling, odd hosts), tiny,
    // empty; stereo, mono and more channels.
    Block stereo(2, 512), stereoLong(2, 4096), mono(1, 333), surround(4, 128), tiny(2, 1), empty(2, 0);
    long position = 0;
    for (auto* b : {&stereo, &stereoLong, &mono, &surround, &tiny})
        fillSine(*b, position);

    const AllocationCounter::ScopedArm arm;
    for (int model : {1, 3, 0, 2, 3})
    {
        engine->requestModel(model);
        engine->setDrive(0.2f * static_cast<float>(model + 1));
        for (int b = 0; b < 14; ++b)
        {
            Block* block = b % 5 == 0 ? &stereoLong : b % 5 == 1 ? &mono : b % 5 == 2 ? &surround : &stereo;
            engine->processBlock(block->data(), block->numChannels(), block->numSamples());
        }
        engine->processBlock(tiny.data(), 2, 1);
        engine->processBlock(empty.data(), 2, 0);
    }
    engine->prewarmModel(engine->getLeftModel(3), engine->getRightModel(3), 0.7f);
    engine->prewarmModel(engine->getLeftModel(1), engine->getRightModel(3), 0.7f);
    stereo.channels[1][7] = NAN;
    engine->processBlock(stereo.data(), 2, 512);
    engine->release();
    engine->processBlock(stereo.data(), 2, 512);
    EXPECT_EQ(arm.count(), 0u);
    EXPECT_EQ(engine->getCurrentModelIndex(), 3) << "the switches above must really have run";
}
