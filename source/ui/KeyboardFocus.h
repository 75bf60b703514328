#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A focus container (the editor, a dialog) that holds the keyboard focus itself sends Tab to its
// first control and Shift+Tab to its last; true when the key was used so. (The framework's own Tab
// handling would move the focus among the container's siblings instead.)
bool moveFocusIntoContainer(juce::Component& container, const juce::KeyPress& key);

// Remembers where the keyboard focus was as a menu or dialog opens, to give it back as it closes.
class FocusReturn
{
public:
    void remember();
    // Gives the focus back to the remembered component if it is still on screen; forgets it.
    void giveBack();

private:
    juce::Component::SafePointer<juce::Component> opener;
};
