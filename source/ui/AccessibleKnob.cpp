/*
 * Lets a rotary slider be worked from the keyboard and by screen readers as well as the mouse. Key
 * presses and reader edits both end in setValueAsGesture, which first predicts the slider's
 * resulting value with legalValue and wraps setValue in drag notifications only when that value
 * differs from the current one. stepSize turns a fraction of the range into a whole number of
 * intervals and serves both the arrow keys and the reader's range. KnobAccessibility presents the
 * knob with the slider role, and its KnobValue reads and writes through the knob's describeValue
 * and parseValue hooks, falling back to the slider's own text conversion when they are empty.
 */
#include "ui/AccessibleKnob.h"

#include <cmath>

namespace
{
// The value interface a reader uses. It keeps a reference to the knob, and the handler that owns
// it is created by the knob itself.
class KnobValue : public juce::AccessibilityValueInterface
{
public:
    explicit KnobValue(AccessibleKnob& k) : knob(k) {}

    bool isReadOnly() const override { return false; }
    double getCurrentValue() const override { return knob.getValue(); }
    // Reader edits go through the gesture path, so listeners see them exactly as they see keyboard
    // steps.
    void setValue(double newValue) override { knob.setValueAsGesture(newValue); }

    juce::String getCurrentValueAsString() const override
    {
        return knob.describeValue ? knob.describeValue(knob.getValue())
                                  : knob.getTextFromValue(knob.getValue());
    }

    void setValueAsString(const juce::String& text) override
    {
        // Parsed text is treated like any other reader edit and passes through setValue above.
        setValue(knob.parseValue ? knob.parseValue(text) : knob.getValueFromText(text));
    }

    // A reader's increase and decrease move by the step the arrow keys take.
    AccessibleValueRange getRange() const override
    {
        return {{knob.getMinimum(), knob.getMaximum()}, knob.stepSize(AccessibleKnob::stepFraction)};
    }

private:
    AccessibleKnob& knob;
};

// Exposes the knob with the slider role, no extra actions ({}) and the value interface above.
class KnobAccessibility : public juce::AccessibilityHandler
{
public:
    explicit KnobAccessibility(AccessibleKnob& knob)
        : juce::AccessibilityHandler(
              knob, juce::AccessibilityRole::slider, {},
              juce::AccessibilityHandler::Interfaces{std::make_unique<KnobValue>(knob)})
    {
    }

    // The reader's help comes from the component's help text.
    juce::String getHelp() const override { return getComponent().getHelpText(); }
};
} // namespace

AccessibleKnob::AccessibleKnob() : juce::Slider(juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox)
{
    // Lets Tab move focus here; without it, keyPressed would never run.
    setWantsKeyboardFocus(true);
    // Keys reach a knob only after Tab took the focus there: a click leaves the keys with the host.
    setMouseClickGrabsKeyboardFocus(false);
}

// Example: range 0 to 100 with interval 0.5 and fraction 0.01 gives 1 / 0.5 = 2 intervals, so the
// step is 1. The fine fraction 0.001 gives 0.2, which rounds to 0 and is raised to one interval
// (0.5). With interval 0, the step is the plain fraction of the length.
double AccessibleKnob::stepSize(double fraction) const
{
    const auto length = getMaximum() - getMinimum();
    const auto interval = getInterval();
    if (interval <= 0.0)
        return length * fraction;
    return juce::jmax(1.0, std::round(length * fraction / interval)) * interval;
}

// The value the slider would take for `value`: inside the range, on a whole interval from its start.
double AccessibleKnob::legalValue(double value) const
{
    const auto start = getMinimum();
    const auto interval = getInterval();
    if (interval > 0.0)
        value = start + interval * std::floor((value - start) / interval + 0.5);
    // Clamping comes after snapping, because snapping can land past the maximum when the maximum
    // is not on the interval grid.
    return juce::jlimit(start, getMaximum(), value);
}

void AccessibleKnob::setValueAsGesture(double newValue)
{
    // A change that would leave the value where it is, such as Up at the maximum, sends no drag
    // start or drag end.
    if (juce::approximatelyEqual(legalValue(newValue), getValue()))
        return;
    // The scoped object brackets the change: drag start at construction, drag end when it goes out
    // of scope. The synchronous notification makes the value change arrive between the two.
    const ScopedDragNotification gesture(*this);
    setValue(newValue, juce::sendNotificationSync);
}

bool AccessibleKnob::keyPressed(const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    // Shortcuts using Ctrl, Alt or Command are returned unhandled so other components or the host
    // can act on them.
    if (mods.isCtrlDown() || mods.isAltDown() || mods.isCommandDown())
        return false;

    const auto code = key.getKeyCode();
    const bool arrow = code == juce::KeyPress::upKey || code == juce::KeyPress::rightKey ||
                       code == juce::KeyPress::downKey || code == juce::KeyPress::leftKey;
    // Shift modifies the arrows only; for example, Shift+Home passes on.
    if (mods.isShiftDown() && !arrow)
        return false;

    const auto value = getValue();
    if (arrow)
    {
        const auto step = stepSize(mods.isShiftDown() ? fineStepFraction : stepFraction);
        const bool up = code == juce::KeyPress::upKey || code == juce::KeyPress::rightKey;
        // The sum may fall outside the range; the slider's setValue limits it.
        setValueAsGesture(value + (up ? step : -step));
    }
    else if (code == juce::KeyPress::pageUpKey || code == juce::KeyPress::pageDownKey)
    {
        const auto step = stepSize(largeStepFraction);
        setValueAsGesture(value + (code == juce::KeyPress::pageUpKey ? step : -step));
    }
    else if (code == juce::KeyPress::homeKey)
        setValueAsGesture(getMinimum());
    else if (code == juce::KeyPress::endKey)
        setValueAsGesture(getMaximum());
    else if ((code == juce::KeyPress::deleteKey || code == juce::KeyPress::backspaceKey) &&
             isDoubleClickReturnEnabled())
        setValueAsGesture(getDoubleClickReturnValue());
    else
        return false;
    // Every branch that changed, or tried to change, the value consumes the key.
    return true;
}

std::unique_ptr<juce::AccessibilityHandler> AccessibleKnob::createAccessibilityHandler()
{
    return std::make_unique<KnobAccessibility>(*this);
}
