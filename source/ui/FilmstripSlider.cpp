/*
 * Renders a knob from a filmstrip and manages a value bubble around each press. mouseDown either
 * resets the value to the double-click value without starting a drag, or passes the press to the
 * slider, attaches the bubble to the top-level component and fades it in. mouseDrag passes on only
 * presses that started a drag. mouseUp fades the bubble out and starts a timer whose callback
 * detaches it. paint picks the frame from the value's linear position in the range.
 */
#include "ui/FilmstripSlider.h"

namespace
{
// Gives the fade-out time to play before the bubble is removed.
constexpr int popupRemovalDelayMilliseconds = 150;
}

FilmstripSlider::FilmstripSlider(juce::Image filmstripImage, int numberOfFrames)
    : filmstrip(std::move(filmstripImage)), numFrames(numberOfFrames), valuePopup(*this)
{
    if (filmstrip.isValid() && numFrames > 0)
    {
        frameHeight = filmstrip.getHeight() / numFrames;
        frameWidth = filmstrip.getWidth();
        setBounds(getX(), getY(), frameWidth, frameHeight);
    }

    valuePopup.setColour(juce::BubbleComponent::backgroundColourId, juce::Colours::black);
    valuePopup.setColour(juce::BubbleComponent::outlineColourId, juce::Colours::white);
    valuePopup.setAlwaysOnTop(true);
    valuePopup.setAllowedPlacement(juce::BubbleComponent::above | juce::BubbleComponent::below);
}

void FilmstripSlider::mouseEnter(const juce::MouseEvent&)
{
    if (onMouseEnter)
        onMouseEnter();
}

void FilmstripSlider::mouseExit(const juce::MouseEvent&)
{
    if (onMouseExit)
        onMouseExit();
}

void FilmstripSlider::mouseDown(const juce::MouseEvent& e)
{
    if (e.mods.isAltDown() || e.getNumberOfClicks() == 2)
    {
        pressStartedDrag = false;
        // The reset returns before the base mouseDown, so no drag begins and no bubble appears.
        setValue(getDoubleClickReturnValue(), juce::sendNotificationAsync);
        return;
    }

    pressStartedDrag = true;
    juce::Slider::mouseDown(e);

    if (!showValuePopup)
        return;

    // Parenting the bubble to the top-level component lets it draw outside the knob's small
    // bounds.
    getTopLevelComponent()->addChildComponent(valuePopup);
    valuePopup.setPosition(this);
    // A bubble that is already fully shown is left as it is rather than faded in again.
    if (!(valuePopup.isVisible() && juce::approximatelyEqual(valuePopup.getAlpha(), 1.0f)))
        valuePopup.fadeIn();
}

void FilmstripSlider::mouseDrag(const juce::MouseEvent& e)
{
    if (pressStartedDrag && isEnabled())
        juce::Slider::mouseDrag(e);
}

void FilmstripSlider::mouseUp(const juce::MouseEvent& e)
{
    juce::Slider::mouseUp(e);
    pressStartedDrag = false;

    // When no bubble was shown, for example with showValuePopup off, no removal timer is started.
    if (!valuePopup.isVisible())
        return;

    valuePopup.fadeOut();
    startTimer(popupRemovalDelayMilliseconds);
}

void FilmstripSlider::timerCallback()
{
    stopTimer();
    auto* top = getTopLevelComponent();
    // The bubble is removed only if it still belongs to the top-level component.
    if (valuePopup.getParentComponent() == top)
        top->removeChildComponent(&valuePopup);
}

void FilmstripSlider::paint(juce::Graphics& g)
{
    if (!filmstrip.isValid() || numFrames == 0)
        return;

    // The plain linear position in the range: the frames are equally spaced in value, skew or not.
    const auto range = getRange();
    const auto proportion = (getValue() - range.getStart()) / range.getLength();
    // Truncation reaches the last frame only at the maximum. Example: 128 frames at proportion 0.5
    // gives 63.5, so frame 63. jlimit keeps out-of-range values on a real frame.
    const auto frame = juce::jlimit(0, numFrames - 1, (int)((numFrames - 1) * proportion));

    g.drawImage(filmstrip, 0, 0, frameWidth, frameHeight, 0, frame * frameHeight, frameWidth, frameHeight,
                false);
}

juce::String FilmstripSlider::getTextFromValue(double value)
{
    // This also serves AccessibleKnob's reader text whenever describeValue is empty.
    return textFormatter ? textFormatter(value) : juce::Slider::getTextFromValue(value);
}
