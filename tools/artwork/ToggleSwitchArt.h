#pragma once

#include <juce_graphics/juce_graphics.h>

namespace art
{
// A chrome toggle switch on a hexagonal nut, as a two-frame strip (frame 0 on top).
class ToggleSwitchArt
{
public:
    // 256 x 862: frame 0 lever down, frame 1 lever up.
    static ToggleSwitchArt modelTypeSwitch();
    // 298 x 979, drawn larger: frame 0 lever up, frame 1 lever down; the last row stays empty.
    static ToggleSwitchArt zModeSwitch();

    juce::Image renderStrip() const;

private:
    ToggleSwitchArt(int width, int stripHeight, float scale, bool firstFrameLeverUp);

    // Draws one frame, lever up or down, into rows y0.. of the strip.
    void renderFrame(bool leverUp, juce::Image& strip, int y0) const;

    int width, stripHeight;
    float scale;
    bool firstFrameLeverUp;
};
} // namespace art
