#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The symbols the styled dialog can show above its message.
namespace DialogIconType
{
enum Type : int
{
    none = 0,
    arrow = 1,
    cross = 2,
    exclamation = 3,
    exclamationBright = 4,
    info = 5
};
}

// A dark disc with a light symbol drawn on it (60 x 60 pixels in the dialog). Unknown types draw the
// disc alone.
class DialogIconComponent : public juce::Component
{
public:
    explicit DialogIconComponent(int type) : iconType(type) {}

    void paint(juce::Graphics& g) override;

    const int iconType;
};
