#pragma once

#include <juce_graphics/juce_graphics.h>

namespace art
{
// The maker's glyph, 92 x 86: a ring with a clipped wave across it and a tail, like a Q whose stroke
// is a driven signal. White outline on a transparent ground.
class LogoArt
{
public:
    juce::Image render() const;
};
} // namespace art
