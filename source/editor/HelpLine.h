#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Where help texts go: the footer shows the text, or the status line when the text is empty.
class HelpLine
{
public:
    virtual ~HelpLine() = default;
    virtual void updateTooltip(const juce::String& text) = 0;
};

// The footer's line: a control's help text or the status line. Screen readers read it as static
// text whose title is what it shows (its own title while it shows nothing).
class HelpLineLabel : public juce::Label
{
public:
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;
};

// Shows a control's help text in the footer while the pointer is over the control.
class TooltipMouseListener : public juce::MouseListener
{
public:
    TooltipMouseListener(HelpLine* helpLine, juce::String tooltipText);

    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;

    const juce::String& getTooltipText() const { return tooltipText; }

private:
    HelpLine* helpLine;
    juce::String tooltipText;
};
