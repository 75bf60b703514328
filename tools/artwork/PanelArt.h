#pragma once

#include <juce_graphics/juce_graphics.h>

namespace art
{
// The pedal face, 1500 x 2200: painted panel, chrome bars, corner screws and printed legends. The
// knob and switch positions stay plain panel; their strips are drawn over it.
class PanelArt
{
public:
    juce::Image render() const;
};
} // namespace art
