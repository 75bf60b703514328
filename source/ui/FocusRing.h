#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The keyboard focus ring of one window: an outline around the control that holds the keyboard
// focus, shown from a key press until the next mouse press, so that a mouse user never sees it. It
// is the window's topmost child; it takes no clicks and no focus, and screen readers skip it. Its
// lengths are in the focused control's own units, so it scales with a control drawn through a
// transform (the editor's). A text field is not outlined: its caret and outline show its focus.
class FocusRing : public juce::Component, private juce::FocusChangeListener
{
public:
    struct Style
    {
        float thickness;  // of the accent line
        float gap;        // between the control's bounds and the line's centre
        float cornerSize; // of the outline's corners
    };

    // Puts itself into `window` as its topmost child; the window must outlive the ring.
    FocusRing(juce::Component& window, Style style);
    ~FocusRing() override;

    void paint(juce::Graphics& g) override;
    void parentSizeChanged() override;

    // Whether a key was pressed in the window since the last mouse press there.
    bool keyboardInUse() const { return inUse; }
    // The control outlined now, or null while the ring is hidden.
    juce::Component* outlinedControl() const;
    // The outline's rectangle (the line's centre) in window pixels; empty while hidden.
    juce::Rectangle<float> outline() const;

private:
    struct MousePresses : juce::MouseListener
    {
        explicit MousePresses(FocusRing& r) : ring(r) {}
        void mouseDown(const juce::MouseEvent&) override;
        FocusRing& ring;
    };

    struct KeyPresses : juce::KeyListener
    {
        explicit KeyPresses(FocusRing& r) : ring(r) {}
        bool keyPressed(const juce::KeyPress&, juce::Component*) override;
        FocusRing& ring;
    };

    void globalFocusChanged(juce::Component* focused) override;
    void listenToKeysOf(juce::Component* component);
    bool isOutlinedHere(const juce::Component& control) const;
    void setKeyboardInUse(bool keyboard);
    void update();
    float scaleOf(const juce::Component& control) const;

    juce::Component& window;
    const Style style;
    MousePresses mousePresses{*this};
    KeyPresses keyPresses{*this};
    juce::Component::SafePointer<juce::Component> focused;
    juce::Component::SafePointer<juce::Component> keySource;
    juce::Rectangle<int> paintedArea;
    bool inUse = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(FocusRing)
};
