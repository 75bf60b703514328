#include "ui/DimmedOverlay.h"

DimmedOverlay::DimmedOverlay()
{
    setAccessible(false);
}

void DimmedOverlay::mouseDown(const juce::MouseEvent&)
{
    // The callback may delete this layer, so it runs from a copy.
    if (auto callback = onClick)
        callback();
}

void DimmedOverlay::paint(juce::Graphics& g)
{
    g.fillAll(colour);
}
