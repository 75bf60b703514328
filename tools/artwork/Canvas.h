#pragma once

#include "ArtMath.h"

#include <functional>
#include <juce_graphics/juce_graphics.h>
#include <vector>

namespace art
{
// A coverage mask (0..1 per pixel) drawn with JUCE's anti-aliased vector renderer: text and strokes.
class Mask
{
public:
    Mask(int width, int height, const std::function<void(juce::Graphics&)>& draw);

    float at(int x, int y) const
    {
        return x < 0 || y < 0 || x >= width || y >= height ? 0.0f : values[(size_t)(y * width + x)];
    }

private:
    int width, height;
    std::vector<float> values;
};

// A picture under construction: premultiplied colours in linear light, one float per channel.
class Canvas
{
public:
    Canvas(int width, int height);

    int getWidth() const { return width; }
    int getHeight() const { return height; }

    Rgba get(int x, int y) const { return pixels[index(x, y)]; }
    void set(int x, int y, Rgba c) { pixels[index(x, y)] = c; }
    void blendOver(int x, int y, Rgba c) { pixels[index(x, y)] = c.over(pixels[index(x, y)]); }

    // Composites a procedural layer over the pixels of `area` (clipped to the canvas). The shader gets
    // sample positions in canvas pixels (pixel centres at .5) and returns a premultiplied colour; each
    // pixel averages samplesPerAxis x samplesPerAxis samples, which anti-aliases hard edges.
    void paintOver(juce::Rectangle<int> area, int samplesPerAxis,
                   const std::function<Rgba(float, float)>& shader);

    // The picture as a premultiplied 8-bit ARGB image in sRGB.
    juce::Image toImage() const;

    // Writes the picture into rows y0.. of a taller ARGB image (a filmstrip frame).
    void copyInto(juce::Image& target, int y0) const;

private:
    size_t index(int x, int y) const { return (size_t)(y * width + x); }

    int width, height;
    std::vector<Rgba> pixels;
};
} // namespace art
