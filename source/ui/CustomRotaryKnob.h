#pragma once

#include "ui/AccessibleKnob.h"

#include <juce_gui_basics/juce_gui_basics.h>

// A small knob drawn with vectors: a faint ring, a bright value arc and a pointer bar, all brighter
// while the knob is hovered or dragged. Keys and screen readers work it as an AccessibleKnob.
class CustomRotaryKnob : public AccessibleKnob
{
public:
    CustomRotaryKnob();

    // 0: the arc runs from the start of travel to the value; 1: from the value to the end of travel;
    // 2: from the centre of travel to the value (for ranges centred on zero).
    int arcStyle = 0;

    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void paint(juce::Graphics& g) override;

private:
    // The value's angle on the travel, in radians clockwise from twelve o'clock.
    float valueAngle();

    bool isHovered = false;
    bool isDragging = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CustomRotaryKnob)
};
