#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Helpers for painting controls off-screen and feeding them mouse events without a window.
namespace uitest
{
// Paints a component and its children into an ARGB image of its size over a transparent ground.
juce::Image render(juce::Component& component);

// A mouse event at `position` in the component's own coordinates, for a press that began at `downAt`.
juce::MouseEvent mouseEvent(juce::Component& component, juce::Point<float> position, juce::ModifierKeys mods,
                            int clicks, juce::Point<float> downAt);

// The straight (not premultiplied) colour of a pixel.
juce::Colour pixel(const juce::Image& image, int x, int y);

// A strip of `frames` frames of width x height, frame n filled with an opaque colour whose red
// component is n, so a painted frame can be identified by its pixels.
juce::Image numberedStrip(int frames, int width, int height);

// Frame number read back from a pixel painted from numberedStrip.
int frameNumber(juce::Colour c);

// True when an X display is available for tests that need real windows.
bool hasDisplay();
} // namespace uitest
