#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The value bubble a filmstrip knob shows while it is pressed: the knob's value text on a black
// bubble with a white outline, fading in and out.
class ValuePopup : public juce::BubbleComponent, public juce::Slider::Listener
{
public:
    // Listens to `owner` for its whole life, to repaint when the value changes.
    explicit ValuePopup(juce::Slider& owner);
    ~ValuePopup() override;

    void getContentSize(int& width, int& height) override;
    void paintContent(juce::Graphics& g, int width, int height) override;

    void sliderValueChanged(juce::Slider* slider) override;
    void sliderDragStarted(juce::Slider*) override {}
    void sliderDragEnded(juce::Slider*) override {}

    // 150 ms fade from transparent to opaque, drawn on the bubble itself.
    void fadeIn();
    // 150 ms fade to transparent, drawn on a snapshot; the bubble itself is hidden at once.
    void fadeOut();

private:
    juce::Slider& owner;
    juce::ComponentAnimator animator;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ValuePopup)
};
