/*
 * Keeps two state snapshots and swaps the live settings between them, taking a snapshot of the
 * slot being left before applying the other one.
 */
#include "processor/ABCompare.h"

void ABCompare::captureInitialState()
{
    capture(stateA, hasA);
}

void ABCompare::switchToA()
{
    if (activeIsA)
        return;

    // This capture must come before the apply, or slot B would get slot A's settings.
    capture(stateB, hasB);
    apply(stateA, hasA);
    activeIsA = true;
}

void ABCompare::switchToB()
{
    if (!activeIsA)
        return;

    capture(stateA, hasA);
    apply(stateB, hasB);
    activeIsA = false;
}

void ABCompare::capture(juce::MemoryBlock& slot, bool& filled)
{
    slot.reset();
    processor.getStateInformation(slot);
    filled = true;
}

void ABCompare::apply(const juce::MemoryBlock& slot, bool filled)
{
    if (filled)
        processor.setStateInformation(slot.getData(), static_cast<int>(slot.getSize()));
}
