/*
 * Shows a slider's value text in a bubble. The listener only repaints, and paintContent reads the
 * slider afresh, so the text follows the knob. The animator fades the bubble in place, or fades a
 * snapshot of it.
 */
#include "ui/ValuePopup.h"

namespace
{
constexpr int fadeMilliseconds = 150;
}

ValuePopup::ValuePopup(juce::Slider& ownerSlider) : owner(ownerSlider)
{
    owner.addListener(this);
    // Screen readers hear the value from the knob itself.
    setAccessible(false);
}

ValuePopup::~ValuePopup()
{
    owner.removeListener(this);
}

void ValuePopup::getContentSize(int& width, int& height)
{
    width = 80;
    height = 30;
}

void ValuePopup::paintContent(juce::Graphics& g, int width, int height)
{
    g.setColour(juce::Colours::white);
    g.setFont(juce::Font(16.0f, juce::Font::bold));
    g.drawFittedText(owner.getTextFromValue(owner.getValue()), 0, 0, width, height,
                     juce::Justification::centred, 1);
}

void ValuePopup::sliderValueChanged(juce::Slider*)
{
    repaint();
}

void ValuePopup::fadeIn()
{
    // Starting transparent keeps the bubble from flashing opaque before the fade begins.
    setAlpha(0.0f);
    setVisible(true);
    animator.animateComponent(this, getBounds(), 1.0f, fadeMilliseconds, false, 1.0, 1.0);
}

void ValuePopup::fadeOut()
{
    animator.animateComponent(this, getBounds(), 0.0f, fadeMilliseconds, true, 1.0, 1.0);
    setVisible(false);
}
