#pragma once

#include <juce_graphics/juce_graphics.h>

namespace art
{
// The power lamp strip: a faceted red jewel in a black bezel, 186 x 400 in two frames of 186 x 200;
// frame 0 (top) unlit, frame 1 lit with a red glow ring.
class PowerLampArt
{
public:
    juce::Image renderStrip() const;
};
} // namespace art
