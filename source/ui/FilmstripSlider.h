#pragma once

#include "ui/AccessibleKnob.h"
#include "ui/ValuePopup.h"

#include <functional>
#include <juce_gui_basics/juce_gui_basics.h>

// A knob drawn from a filmstrip: a tall picture of `numFrames` frames stacked top to bottom, frame 0 at
// the minimum. It drags vertically, can return to a default on Alt-click or double-click, and shows
// its value in a bubble while pressed. Keys and screen readers work it as an AccessibleKnob.
class FilmstripSlider : public AccessibleKnob, private juce::Timer
{
public:
    // Keeps a shared handle to the strip (no pixels are copied) and sizes itself to one frame. A null
    // strip leaves the knob without a size and without a look.
    FilmstripSlider(juce::Image filmstripImage, int numberOfFrames);

    std::function<void()> onMouseEnter;
    std::function<void()> onMouseExit;
    // Turns a value into the text the bubble shows; the framework's text when empty.
    std::function<juce::String(double)> textFormatter;
    // Whether a press shows the value bubble; the editor ties it to its help-text switch.
    bool showValuePopup = true;

    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void paint(juce::Graphics& g) override;
    juce::String getTextFromValue(double value) override;

private:
    // Takes the faded-out bubble off the top-level component. A member timer rather than a posted
    // callback: it stops with the knob, so nothing is left queued when the knob or the app goes away.
    void timerCallback() override;

    juce::Image filmstrip;
    int numFrames;
    int frameHeight = 0;
    int frameWidth = 0;
    ValuePopup valuePopup;
    // True while the current press started a framework drag. A press that resets the value skips the
    // framework's press handling, whose drag state would otherwise be left over from the last drag.
    bool pressStartedDrag = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(FilmstripSlider)
};
