#pragma once

#include <juce_graphics/juce_graphics.h>

namespace art
{
// The tone knob strip: a black chicken-head pointer knob on a round skirt, 128 frames of 571 x 665
// stacked top to bottom. The pointer head turns; the lighting stays put.
class ToneKnobArt
{
public:
    juce::Image renderStrip() const;
};
} // namespace art
