#pragma once

#include "../support/ComponentTestSupport.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Helpers for painting controls off-screen and feeding them mouse events without a window.
namespace uitest
{
using testsupport::hasDisplay;
using testsupport::mouseEvent;
using testsupport::render;

// The straight (not premultiplied) colour of a pixel.
juce::Colour pixel(const juce::Image& image, int x, int y);

// A strip of `frames` frames of width x height, frame n filled with an opaque colour whose red
// component is n, so a painted frame can be identified by its pixels.
juce::Image numberedStrip(int frames, int width, int height);

// Frame number read back from a pixel painted from numberedStrip.
int frameNumber(juce::Colour c);
} // namespace uitest
