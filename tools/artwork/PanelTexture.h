#pragma once

#include "Canvas.h"
#include "ValueNoise.h"

namespace art
{
// The pedal's face without hardware or legends: teal paint on metal with a rounded, bevelled edge,
// a faint brushed grain, mottling, worn edges and scuffs where the paint is rubbed through.
class PanelTexture
{
public:
    PanelTexture();

    void paint(Canvas& canvas) const;

    // How much the paint is worn through at a pixel, 0..1; the legends' ink wears with it.
    float wearAt(int x, int y) const;

private:
    Rgba paintAt(int x, int y) const;

    ValueNoise mottle{0x51a7}, grain{0x77c3}, chips{0x0b2d};
    Mask scratches;
};
} // namespace art
