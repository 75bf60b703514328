#include "UiTestSupport.h"

namespace uitest
{
juce::Image render(juce::Component& component)
{
    juce::Image image(juce::Image::ARGB, juce::jmax(1, component.getWidth()),
                      juce::jmax(1, component.getHeight()), true);
    juce::Graphics g(image);
    component.paintEntireComponent(g, true);
    return image;
}

juce::MouseEvent mouseEvent(juce::Component& component, juce::Point<float> position, juce::ModifierKeys mods,
                            int clicks, juce::Point<float> downAt)
{
    const auto now = juce::Time::getCurrentTime();
    return {juce::Desktop::getInstance().getMainMouseSource(),
            position,
            mods,
            juce::MouseInputSource::defaultPressure,
            juce::MouseInputSource::defaultOrientation,
            juce::MouseInputSource::defaultRotation,
            juce::MouseInputSource::defaultTiltX,
            juce::MouseInputSource::defaultTiltY,
            &component,
            &component,
            now,
            downAt,
            now,
            clicks,
            position != downAt};
}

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

bool hasDisplay()
{
    return juce::SystemStats::getEnvironmentVariable("DISPLAY", {}).isNotEmpty();
}
} // namespace uitest
