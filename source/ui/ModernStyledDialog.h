#pragma once

#include "ui/AccessibleButton.h"
#include "ui/DialogIconComponent.h"
#include "ui/DimmedOverlay.h"
#include "ui/FocusRing.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// The editor's one confirmation and name-entry dialog: a dark borderless 380-pixel-wide box with a
// title bar, an optional icon, message and single-line text field, and one or two buttons. It is
// shown in a window of its own, centred over the plug-in window, in a synchronous modal loop (the
// build sets JUCE_MODAL_LOOPS_PERMITTED). All sizes are window pixels; the dialog is not scaled.
// The dialog takes the keyboard focus as it opens and keeps it: Tab cycles through its field and
// buttons, Return confirms (also in the field), Escape cancels, and the focus goes back where it was.

// What a caller asks for; copied by value into showModernStyledDialog.
struct DialogConfig
{
    juce::String title{"Dialog"};
    juce::String message; // empty hides the message
    juce::String confirmText{"OK"};
    juce::String cancelText{"Cancel"}; // empty hides the cancel button
    bool showTextInput = false;
    juce::String placeholderText;
    juce::String initialText;
    juce::String inputLabelText; // caption above the field; empty hides it
    int iconType = DialogIconType::none;
    bool showIcon = true; // reserves room for the icon even when iconType is none
};

// What the user chose: confirmed by the confirm button, and the field's text exactly as typed (empty
// when cancelled or when the dialog has no field).
struct DialogResult
{
    bool confirmed = false;
    juce::String text;
};

// Blocks in a modal loop until a button of the dialog ends it; the parent (the editor) is dimmed
// meanwhile. A null parent shows nothing and returns an unconfirmed, empty result.
DialogResult showModernStyledDialog(juce::Component* parent, DialogConfig config);

// The borderless desktop window that holds the dialog and can be dragged by it.
class CustomDialogWindow : public juce::Component
{
public:
    explicit CustomDialogWindow(std::unique_ptr<juce::Component> dialog);

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void paint(juce::Graphics& g) override;
    void paintOverChildren(juce::Graphics& g) override;
    void resized() override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    const std::unique_ptr<juce::Component> content;

private:
    juce::ComponentDragger dragger;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CustomDialogWindow)
};

class ModernStyledDialog : public juce::Component, public juce::Button::Listener, private juce::Timer
{
public:
    // Outlined rounded caption button that fills light grey while hovered or pressed.
    class ModernButtonLookAndFeel : public juce::LookAndFeel_V4
    {
    public:
        explicit ModernButtonLookAndFeel(bool primary) : isPrimary(primary) {}

        void drawButtonBackground(juce::Graphics& g, juce::Button& button,
                                  const juce::Colour& backgroundColour, bool shouldDrawButtonAsHighlighted,
                                  bool shouldDrawButtonAsDown) override;
        void drawButtonText(juce::Graphics& g, juce::TextButton& button, bool shouldDrawButtonAsHighlighted,
                            bool shouldDrawButtonAsDown) override;

        const bool isPrimary;
    };

    // The title bar's close cross; no background.
    class CloseButtonLookAndFeel : public juce::LookAndFeel_V4
    {
    public:
        void drawButtonBackground(juce::Graphics& g, juce::Button& button,
                                  const juce::Colour& backgroundColour, bool shouldDrawButtonAsHighlighted,
                                  bool shouldDrawButtonAsDown) override;
        void drawButtonText(juce::Graphics& g, juce::TextButton& button, bool shouldDrawButtonAsHighlighted,
                            bool shouldDrawButtonAsDown) override;
    };

    static constexpr int dialogWidth = 380;
    static constexpr int titleBarHeight = 50;

    // Builds the children the configuration asks for and sizes the dialog. The configuration must
    // outlive the dialog.
    explicit ModernStyledDialog(const DialogConfig& config);
    ~ModernStyledDialog() override;

    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void parentHierarchyChanged() override;
    void paint(juce::Graphics& g) override;
    bool keyPressed(const juce::KeyPress& key) override;
    void resized() override;
    void buttonClicked(juce::Button* button) override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    // Colours the button and gives it a new look-and-feel owned by the dialog (the confirm slot for
    // the primary button, the cancel slot otherwise), replacing what that slot held.
    void setupButtonLookAndFeel(juce::TextButton& button, bool isPrimaryButton);

    const DialogConfig* const config;
    juce::Label titleLabel, messageLabel, inputLabel;
    juce::TextEditor textEditor;
    AccessibleButton<juce::TextButton> confirmButton, cancelButton, closeButton;
    std::unique_ptr<DialogIconComponent> iconComponent;
    bool confirmed = false;
    juce::String resultText;

private:
    void endDialog();
    void cancelOrClose();
    juce::Component* dialogWindow();
    void focusTextField();
    // Focuses the text field once the window is on screen; a member timer so nothing stays queued
    // after the dialog is gone.
    void timerCallback() override;

    juce::ComponentDragger dragger;
    bool draggingWindow = false;
    std::unique_ptr<CloseButtonLookAndFeel> closeLookAndFeel;
    std::unique_ptr<ModernButtonLookAndFeel> confirmLookAndFeel;
    std::unique_ptr<ModernButtonLookAndFeel> cancelLookAndFeel;
    FocusRing focusRing{*this, {2.0f, 3.0f, 8.0f}};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ModernStyledDialog)
};
