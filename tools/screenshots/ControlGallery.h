#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Writes the control gallery's PNG files into `folder` (names starting "gallery-"). The value bubble
// measures the screen it is on, so this needs a display.
void writeControlGallery(const juce::File& folder);
