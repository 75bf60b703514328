/*
 * Turns vector drawing into float coverage and procedural shading into pixels. A Mask paints with
 * JUCE into a single-channel image and stores each byte divided by 255. paintOver supersamples a
 * shader and blends the average over each stored float colour. toImage and copyInto convert the
 * linear premultiplied floats to 8-bit sRGB ARGB.
 */
#include "Canvas.h"

namespace art
{
Mask::Mask(int w, int h, const std::function<void(juce::Graphics&)>& draw)
    : width(w), height(h), values((size_t)(w * h), 0.0f)
{
    juce::Image image(juce::Image::SingleChannel, w, h, true);
    {
        juce::Graphics g(image);
        g.setColour(juce::Colours::white);
        draw(g);
    }
    const juce::Image::BitmapData data(image, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            values[(size_t)(y * w + x)] = (float)*data.getPixelPointer(x, y) / 255.0f;
}

Canvas::Canvas(int w, int h) : width(w), height(h), pixels((size_t)(w * h)) {}

void Canvas::paintOver(juce::Rectangle<int> area, int samplesPerAxis,
                       const std::function<Rgba(float, float)>& shader)
{
    area = area.getIntersection({0, 0, width, height});
    const auto step = 1.0f / (float)samplesPerAxis;
    // Each sample weighs 1/n squared: with 3 samples per axis the offsets are 1/6, 1/2 and 5/6,
    // and nine samples average at 1/9 each.
    const auto weight = step * step;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            Rgba sum;
            for (int sy = 0; sy < samplesPerAxis; ++sy)
                for (int sx = 0; sx < samplesPerAxis; ++sx)
                    sum = sum +
                          shader((float)x + ((float)sx + 0.5f) * step, (float)y + ((float)sy + 0.5f) * step);
            blendOver(x, y, sum * weight);
        }
}

namespace
{
juce::PixelARGB toPixel(Rgba c)
{
    const auto alpha = clamp01(c.a);
    // Fully transparent pixels come out as zero, which also keeps the un-premultiplying division
    // below from dividing by zero.
    if (alpha <= 0.0f)
        return {0, 0, 0, 0};

    const auto a8 = (juce::uint8)std::lround(alpha * 255.0f);
    // Colour is un-premultiplied, converted to sRGB and premultiplied again by the alpha as
    // rounded to 8 bits, so 0.5 becomes 128 and 128/255, and no channel can exceed its alpha.
    const auto a = (float)a8 / 255.0f;
    auto channel = [alpha, a](float premultiplied)
    { return (juce::uint8)std::lround(linearToSrgb(premultiplied / alpha) * a * 255.0f); };
    return {a8, channel(c.r), channel(c.g), channel(c.b)};
}
} // namespace

juce::Image Canvas::toImage() const
{
    juce::Image image(juce::Image::ARGB, width, height, false);
    copyInto(image, 0);
    return image;
}

void Canvas::copyInto(juce::Image& target, int y0) const
{
    // Writes width by height pixels starting at row y0, so the target needs that much room.
    const juce::Image::BitmapData data(target, 0, y0, width, height, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            *reinterpret_cast<juce::PixelARGB*>(data.getPixelPointer(x, y)) = toPixel(get(x, y));
}
} // namespace art
