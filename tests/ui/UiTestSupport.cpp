/*
 * numberedStrip fills frame n with an opaque colour of red n (cast to 8 bits), green 0x40 and blue
 * 0x80, and frameNumber reads that red back.
 */
#include "UiTestSupport.h"

namespace uitest
{
juce::Colour pixel(const juce::Image& image, int x, int y)
{
    return image.getPixelAt(x, y);
}

juce::Image numberedStrip(int frames, int width, int height)
{
    juce::Image strip(juce::Image::ARGB, width, frames * height, true);
    juce::Graphics g(strip);
    for (int frame = 0; frame < frames; ++frame)
    {
        g.setColour(juce::Colour((juce::uint8)frame, 0x40, 0x80));
        g.fillRect(0, frame * height, width, height);
    }
    return strip;
}

int frameNumber(juce::Colour c)
{
    return c.getRed();
}

} // namespace uitest
