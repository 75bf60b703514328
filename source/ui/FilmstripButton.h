#pragma once

#include "ui/AccessibleButton.h"

#include <functional>
#include <juce_gui_basics/juce_gui_basics.h>

// A two-state switch drawn from a two-frame strip: the top frame while off, the bottom frame while on.
// Hovering and pressing do not change its look. Space and Return press it.
class FilmstripButton : public AccessibleButton<juce::ToggleButton>
{
public:
    // Keeps a shared handle to the strip (no pixels are copied) and sizes itself to one frame. A null
    // strip leaves the button without a size and without a look.
    explicit FilmstripButton(juce::Image filmstripImage);

    std::function<void()> onMouseEnter;
    std::function<void()> onMouseExit;

    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void paintButton(juce::Graphics& g, bool shouldDrawButtonAsHighlighted,
                     bool shouldDrawButtonAsDown) override;

private:
    juce::Image filmstrip;
    int frameHeight = 0;
    int frameWidth = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(FilmstripButton)
};
