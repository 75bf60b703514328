#pragma once

#include <juce_graphics/juce_graphics.h>

namespace art
{
// Writes an ARGB image as a PNG file at the strongest compression. A picture whose pixels are all
// neutral grey is stored as grey + alpha, half the data of RGBA for the same decoded pixels.
class PngWriter
{
public:
    static bool write(const juce::Image& image, const juce::File& file);
};
} // namespace art
