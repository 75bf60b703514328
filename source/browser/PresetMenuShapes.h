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

// The preset menus' accent: the open category's bar and the current preset's bar and badge.
inline const juce::Colour menuAccent{0xffff9944};

inline juce::Colour whiteAt(juce::uint8 alpha)
{
    return juce::Colours::white.withAlpha(alpha);
}
