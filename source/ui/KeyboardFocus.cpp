/*
 * Keyboard-focus helpers. moveFocusIntoContainer takes the first or last control from the
 * container's own traverser. FocusReturn keeps a safe pointer to the focused component, so
 * giveBack skips one that was deleted or hidden, and forgets it either way.
 */
#include "ui/KeyboardFocus.h"

bool moveFocusIntoContainer(juce::Component& container, const juce::KeyPress& key)
{
    if (!key.isKeyCode(juce::KeyPress::tabKey) || !container.hasKeyboardFocus(false))
        return false;
    const auto mods = key.getModifiers();
    if (mods.isCtrlDown() || mods.isAltDown() || mods.isCommandDown())
        return false;

    const auto traverser = container.createKeyboardFocusTraverser();
    const auto controls = traverser->getAllComponents(&container);
    if (controls.empty())
        return false;
    (mods.isShiftDown() ? controls.back() : controls.front())->grabKeyboardFocus();
    return true;
}

void FocusReturn::remember()
{
    opener = juce::Component::getCurrentlyFocusedComponent();
}

void FocusReturn::giveBack()
{
    if (auto* component = opener.getComponent(); component != nullptr && component->isShowing())
        component->grabKeyboardFocus();
    opener = nullptr;
}
