#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// What a screen reader learns about a switch whose own toggle state is not what it switches (a lever
// drawn upside down, a lamp lit while bypass is off, the A and B buttons): whether that is on, and
// as text ("On", "Off"; "On" and "Off" when empty).
struct SwitchState
{
    std::function<bool()> isOn;
    std::function<juce::String()> text;
};

// The accessibility of the buttons of the editor and its dialogs: the framework's button (role,
// title from the caption when none is set, press; toggle and checked state for toggling buttons),
// with two differences. The help text is the component's help text, not its tooltip (a host's tooltip
// window would show tooltips to mouse users). A switch given its SwitchState reads as a toggle button
// checked while what it switches is on, with that state as a value a reader can also set from text
// ("On", "Off"). Every action is the button's click.
std::unique_ptr<juce::AccessibilityHandler> createButtonAccessibility(juce::Button& button,
                                                                      const SwitchState& switchState);

// Space and Return, without modifiers, press the button, briefly showing it pressed; true when the
// key was one of them. (The framework's buttons take Return with any modifier; a modified key is left
// to the host here.)
bool pressOnSpaceOrReturn(juce::Button& button, const juce::KeyPress& key);

// A framework button (text, toggle, image) with that accessibility and those keys. Its clicks do not
// take the keyboard focus: keys reach it after Tab took the focus there, and stay with the host for
// a mouse user.
template <typename ButtonBase> class AccessibleButton : public ButtonBase
{
public:
    template <typename... Args>
    explicit AccessibleButton(Args&&... args) : ButtonBase(std::forward<Args>(args)...)
    {
        this->setMouseClickGrabsKeyboardFocus(false);
    }

    // Set for a switch whose toggle state is not what it switches; empty otherwise.
    SwitchState switchState;

    bool keyPressed(const juce::KeyPress& key) override { return pressOnSpaceOrReturn(*this, key); }

    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override
    {
        return createButtonAccessibility(*this, switchState);
    }
};
