/*
 * Draws a toggle button from a two-frame image strip, choosing the frame by toggle state alone,
 * and forwards mouse enter and exit to optional callbacks. The constructor fixes the frame size
 * once, and paintButton copies the chosen frame unscaled to the top-left corner.
 */
#include "ui/FilmstripButton.h"

FilmstripButton::FilmstripButton(juce::Image filmstripImage) : filmstrip(std::move(filmstripImage))
{
    if (filmstrip.isValid())
    {
        // An odd strip height leaves its last row outside both frames.
        frameHeight = filmstrip.getHeight() / 2;
        frameWidth = filmstrip.getWidth();
        // Keeps the current position and changes only the size.
        setBounds(getX(), getY(), frameWidth, frameHeight);
    }
}

void FilmstripButton::mouseEnter(const juce::MouseEvent&)
{
    if (onMouseEnter)
        onMouseEnter();
}

void FilmstripButton::mouseExit(const juce::MouseEvent&)
{
    if (onMouseExit)
        onMouseExit();
}

void FilmstripButton::paintButton(juce::Graphics& g, bool, bool)
{
    if (!filmstrip.isValid())
        return;

    // The on frame starts one frame height down the strip.
    const auto frame = getToggleState() ? 1 : 0;
    g.drawImage(filmstrip, 0, 0, frameWidth, frameHeight, 0, frame * frameHeight, frameWidth, frameHeight,
                false);
}
