#pragma once

#include <juce_graphics/juce_graphics.h>

namespace art
{
// The drive knob strip: a large black domed knob with a white pointer line, 128 frames of 569 x 586
// stacked top to bottom. Only the pointer turns; the lighting stays put.
class DriveKnobArt
{
public:
    juce::Image renderStrip() const;
};
} // namespace art
