#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

// JUCE objects such as the parameter container start timers, which need the message manager.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    const juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
