#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The editor's button styles. Sizes are in the editor's 2300 x 2725 layout units; the editor's scale
// transform shrinks them with the window.

// Dark rounded body with a drop shadow and a hover lift; captions 50 units high.
class LargeButtonLookAndFeel : public juce::LookAndFeel_V4
{
public:
    // Reads hover from the button itself, so the button's own colours never change the body.
    void drawButtonBackground(juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                              bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    juce::Font getTextButtonFont(juce::TextButton& button, int buttonHeight) override;
};

// The preset buttons "<", ">", "+", "-": captions 65 units high.
class PresetNavButtonLookAndFeel : public LargeButtonLookAndFeel
{
public:
    juce::Font getTextButtonFont(juce::TextButton& button, int buttonHeight) override;
};

// The "A" and "B" buttons: captions 84.5 units high.
class ABButtonLookAndFeel : public LargeButtonLookAndFeel
{
public:
    juce::Font getTextButtonFont(juce::TextButton& button, int buttonHeight) override;
};

// The auto-gain toggle: an outlined box with a bold caption, full white when on, dimmed when off.
// Hover and press are not shown.
class AutoGainButtonLookAndFeel : public juce::LookAndFeel_V4
{
public:
    void drawToggleButton(juce::Graphics& g, juce::ToggleButton& button, bool shouldDrawButtonAsHighlighted,
                          bool shouldDrawButtonAsDown) override;
};
