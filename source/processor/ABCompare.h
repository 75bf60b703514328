#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// A/B compare: two complete settings of one plug-in instance, each a snapshot in the saved-state
// format. The live parameters are the active slot's settings; a slot is refilled from them only when
// the user switches away from it. The snapshots belong to the instance, not to its saved state.
class ABCompare
{
public:
    explicit ABCompare(juce::AudioProcessor& owner) : processor(owner) {}

    // Slot A takes the current settings (the end of the processor's construction).
    void captureInitialState();

    // Keeps the current settings in slot B and applies slot A; nothing happens while A is active.
    void switchToA();
    // The mirror image of switchToA. Slot B starts empty, so the first switch to B applies nothing.
    void switchToB();

    juce::MemoryBlock stateA;
    bool hasA = false;
    juce::MemoryBlock stateB;
    bool hasB = false;
    bool activeIsA = true;

private:
    void capture(juce::MemoryBlock& slot, bool& filled);
    void apply(const juce::MemoryBlock& slot, bool filled);

    juce::AudioProcessor& processor;
};
