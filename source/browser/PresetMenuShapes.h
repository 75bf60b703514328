#pragma once

#include <juce_graphics/juce_graphics.h>

// The heart both preset menus draw: two lobes meeting at a notch, closing in a point below. All
// offsets are measured from the line y = top through the lobes' widest points, centred on x = centreX.
struct HeartShape
{
    float halfWidth; // from the centre to a lobe's outer edge
    float notch;     // depth of the notch between the lobes, below the top line
    float notchPull; // how far the notch's control points rise above the top line
    float lobe;      // how far the lobes' control points reach above and below the top line
    float tip;       // depth of the lower point

    juce::Path at(float centreX, float top) const
    {
        juce::Path heart;
        heart.startNewSubPath(centreX, top + notch);
        heart.cubicTo(centreX, top - notchPull, centreX - halfWidth, top - lobe, centreX - halfWidth, top);
        heart.cubicTo(centreX - halfWidth, top + lobe, centreX, top + tip, centreX, top + tip);
        heart.cubicTo(centreX, top + tip, centreX + halfWidth, top + lobe, centreX + halfWidth, top);
        heart.cubicTo(centreX + halfWidth, top - lobe, centreX, top - notchPull, centreX, top + notch);
        heart.closeSubPath();
        return heart;
    }
};

// Scroll offset after a mouse-wheel move, kept within the scrollable range; both preset menus scroll
// 50 pixels per wheel unit.
inline int wheelScrollOffset(int currentOffset, int contentHeight, int visibleHeight, float wheelDeltaY)
{
    constexpr float pixelsPerWheelUnit = 50.0f;
    return juce::roundToInt(
        juce::jlimit(0.0f, static_cast<float>(contentHeight - visibleHeight),
                     static_cast<float>(currentOffset) - pixelsPerWheelUnit * wheelDeltaY));
}
