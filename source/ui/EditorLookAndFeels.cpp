/*
 * Draws the editor's button styles. LargeButtonLookAndFeel and its subclasses share one
 * rounded-body background and differ only in caption size, while the auto-gain toggle is drawn
 * entirely by its own method. The body colours come from file-level constants, so the colour and
 * highlight arguments passed in are ignored.
 */
#include "ui/EditorLookAndFeels.h"

namespace
{
constexpr float cornerRadius = 8.0f;
const juce::Colour pressedBody{0xff232323};
const juce::Colour hoveredBody{0xff454545};
const juce::Colour restingBody{0xff2a2a2a};
const juce::Colour dropShadow = juce::Colours::black.withAlpha((juce::uint8)0x33);
const juce::Colour outline = juce::Colours::white.withAlpha((juce::uint8)0x1a);
} // namespace

void LargeButtonLookAndFeel::drawButtonBackground(juce::Graphics& g, juce::Button& button,
                                                  const juce::Colour&, bool, bool shouldDrawButtonAsDown)
{
    const auto w = (float)button.getWidth(), h = (float)button.getHeight();

    // A pressed button gets a flat, darker body with no shadow, so it looks pushed in. A resting
    // button sits on a shadow offset 2 units down.
    if (shouldDrawButtonAsDown)
    {
        g.setColour(pressedBody);
        g.fillRoundedRectangle(0.0f, 0.0f, w, h, cornerRadius);
    }
    else
    {
        g.setColour(dropShadow);
        g.fillRoundedRectangle(0.0f, 2.0f, w, h, cornerRadius);
        // Passing false checks the pointer over the button itself, not over its children.
        g.setColour(button.isMouseOver(false) ? hoveredBody : restingBody);
        g.fillRoundedRectangle(0.0f, 0.0f, w, h, cornerRadius);
    }

    g.setColour(outline);
    // The half-pixel inset keeps the thin outline inside the bounds; jmax keeps the size from
    // going negative on a tiny button.
    g.drawRoundedRectangle(0.5f, 0.5f, juce::jmax(w - 1.0f, 0.0f), juce::jmax(h - 1.0f, 0.0f), cornerRadius,
                           0.5f);
}

juce::Font LargeButtonLookAndFeel::getTextButtonFont(juce::TextButton&, int)
{
    // The size is fixed and ignores the button's height; the editor's scale transform does the
    // shrinking.
    return juce::Font(50.0f);
}

juce::Font PresetNavButtonLookAndFeel::getTextButtonFont(juce::TextButton&, int)
{
    return juce::Font(65.0f);
}

juce::Font ABButtonLookAndFeel::getTextButtonFont(juce::TextButton&, int)
{
    return juce::Font(84.5f);
}

void AutoGainButtonLookAndFeel::drawToggleButton(juce::Graphics& g, juce::ToggleButton& button, bool, bool)
{
    const auto colour =
        button.getToggleState() ? juce::Colours::white : juce::Colours::white.withAlpha((juce::uint8)0x66);
    const auto bounds = button.getLocalBounds().toFloat();

    g.setColour(colour);
    g.drawRect(bounds, 4.0f);
    g.setFont(juce::Font(60.0f, juce::Font::bold));
    // The final argument shortens a caption that does not fit, using an ellipsis.
    g.drawText(button.getButtonText(), bounds, juce::Justification::centred, true);
}
