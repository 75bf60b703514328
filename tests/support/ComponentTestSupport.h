#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Helpers shared by the component test programs: painting off-screen, synthetic mouse events and
// whether a display is there for tests that open real windows.
namespace testsupport
{
// True when an X display is available; tests that put windows on the desktop skip without one
// (tools/run-tests.sh starts Xvfb).
inline bool hasDisplay()
{
    return juce::SystemStats::getEnvironmentVariable("DISPLAY", {}).isNotEmpty();
}

// Paints a component and its children into an ARGB image of its size over a transparent ground.
inline juce::Image render(juce::Component& component)
{
    juce::Image image(juce::Image::ARGB, juce::jmax(1, component.getWidth()),
                      juce::jmax(1, component.getHeight()), true);
    juce::Graphics g(image);
    component.paintEntireComponent(g, true);
    return image;
}

// A mouse event at `position` in the component's own coordinates, as the component would receive it,
// for a press that began at `downAt`.
inline juce::MouseEvent mouseEvent(juce::Component& component, juce::Point<float> position,
                                   juce::ModifierKeys mods, int clicks, juce::Point<float> downAt)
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
} // namespace testsupport
