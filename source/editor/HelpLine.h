#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Where help texts go: the footer shows the text, or the status line when the text is empty.
class HelpLine
{
public:
    virtual ~HelpLine() = default;
    virtual void updateTooltip(const juce::String& text) = 0;
};

// Shows a control's help text in the footer while the pointer is over the control.
class TooltipMouseListener : public juce::MouseListener
{
public:
    TooltipMouseListener(HelpLine* helpLine, juce::String tooltipText);

    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;

private:
    HelpLine* helpLine;
    juce::String tooltipText;
};
