#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// A rotary knob that the keyboard and screen readers operate as well as the mouse. With the keyboard
// focus, Up/Right and Down/Left step it (with Shift a fine step), Page Up/Down by a large step, Home
// and End to its ends, Delete and Backspace back to its double-click value. A screen reader sees a
// slider with the knob's title and help text, its value as text (describeValue), settable from text
// (parseValue) or by steps. Every such change is wrapped in drag notifications (onDragStart and
// onDragEnd), so it reaches listeners exactly like a mouse drag. Other keys pass on.
class AccessibleKnob : public juce::Slider
{
public:
    // Steps as fractions of the range, rounded to whole intervals and never below one interval.
    static constexpr double stepFraction = 0.01;
    static constexpr double fineStepFraction = 0.001;
    static constexpr double largeStepFraction = 0.1;

    AccessibleKnob();

    bool keyPressed(const juce::KeyPress& key) override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    // A fraction of the range rounded to whole intervals (at least one).
    double stepSize(double fraction) const;
    // Sets the value as one gesture: drag start, the change, drag end. No change, no gesture.
    void setValueAsGesture(double newValue);

    // The value as a screen reader reads it, with its unit; the slider's own text when empty.
    std::function<juce::String(double)> describeValue;
    // The value a screen reader's text stands for; the slider's own reading when empty.
    std::function<double(const juce::String&)> parseValue;

private:
    double legalValue(double value) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(AccessibleKnob)
};
