/*
 * Builds the accessibility handlers and key handling shared by the editor's buttons. A button
 * counts as a switch when it has a SwitchState or is toggleable. Only switches get a SwitchValue,
 * and the handler then finds it through a dynamic_cast on its value interface. Every action, and
 * any text written to a switch's value, ends in triggerClick. The button's own click logic
 * therefore does the switching, and the accessibility layer only reads the state back.
 */
#include "ui/AccessibleButton.h"

namespace
{
bool readsAsOn(const juce::String& text)
{
    const auto t = text.trim();
    // "On", "TRUE" and "yes" count as on, as does any non-zero integer such as "1" or "-2". "Off",
    // "0" and empty text count as off.
    return t.equalsIgnoreCase("on") || t.equalsIgnoreCase("true") || t.equalsIgnoreCase("yes") ||
           t.getIntValue() != 0;
}

class SwitchValue : public juce::AccessibilityTextValueInterface
{
public:
    SwitchValue(juce::Button& b, SwitchState s) : button(b), state(std::move(s)) {}

    bool isReadOnly() const override { return false; }

    juce::String getCurrentValueAsString() const override
    {
        // The supplied text wins over the default "On"/"Off" derived from isOn().
        if (state.text)
            return state.text();
        return isOn() ? "On" : "Off";
    }

    void setValueAsString(const juce::String& text) override
    {
        // The button clicks only when the requested state differs, so writing "On" to a switch
        // that is already on does nothing.
        if (readsAsOn(text) != isOn())
            button.triggerClick();
    }

    bool isOn() const { return state.isOn ? state.isOn() : button.getToggleState(); }

private:
    juce::Button& button;
    const SwitchState state;
};

class ButtonAccessibility : public juce::AccessibilityHandler
{
public:
    ButtonAccessibility(juce::Button& b, const SwitchState& state, bool isSwitch)
        : juce::AccessibilityHandler(
              b, isSwitch ? juce::AccessibilityRole::toggleButton : juce::AccessibilityRole::button,
              actionsFor(b, isSwitch), interfacesFor(b, state, isSwitch)),
          button(b), switchValue(isSwitch ? dynamic_cast<SwitchValue*>(getValueInterface()) : nullptr)
    {
    }

    juce::AccessibleState getCurrentState() const override
    {
        auto state = juce::AccessibilityHandler::getCurrentState();
        if (switchValue == nullptr)
            return state;
        state = state.withCheckable();
        // Checked follows what the switch controls, which may differ from the button's toggle
        // state.
        return switchValue->isOn() ? state.withChecked() : state;
    }

    juce::String getTitle() const override
    {
        const auto title = juce::AccessibilityHandler::getTitle();
        // An empty accessibility title falls back to the button's caption.
        return title.isNotEmpty() ? title : button.getButtonText();
    }

    juce::String getHelp() const override { return button.getHelpText(); }

private:
    static juce::AccessibilityActions actionsFor(juce::Button& b, bool isSwitch)
    {
        auto actions = juce::AccessibilityActions().addAction(juce::AccessibilityActionType::press,
                                                              [&b] { b.triggerClick(); });
        if (isSwitch)
            actions.addAction(juce::AccessibilityActionType::toggle, [&b] { b.triggerClick(); });
        return actions;
    }

    static Interfaces interfacesFor(juce::Button& b, const SwitchState& state, bool isSwitch)
    {
        if (!isSwitch)
            return {};
        return Interfaces{
            std::unique_ptr<juce::AccessibilityValueInterface>(std::make_unique<SwitchValue>(b, state))};
    }

    juce::Button& button;
    const SwitchValue* const switchValue;
};
} // namespace

std::unique_ptr<juce::AccessibilityHandler> createButtonAccessibility(juce::Button& button,
                                                                      const SwitchState& switchState)
{
    // A toggleable button without an isOn function still becomes a switch, and its SwitchValue
    // then reads the toggle state.
    const bool isSwitch = switchState.isOn != nullptr || button.isToggleable();
    return std::make_unique<ButtonAccessibility>(button, switchState, isSwitch);
}

bool pressOnSpaceOrReturn(juce::Button& button, const juce::KeyPress& key)
{
    // Disabled buttons and modified keys return false, which leaves the key for the host.
    if (key.getModifiers().isAnyModifierKeyDown() || !button.isEnabled())
        return false;
    if (!key.isKeyCode(juce::KeyPress::spaceKey) && !key.isKeyCode(juce::KeyPress::returnKey))
        return false;
    button.triggerClick();
    return true;
}
