/*
 * Gives the footer label a screen-reader title that follows what it shows, and routes hovering
 * over a control to a HelpLine: entering sends the control's text, leaving sends an empty text,
 * which the HelpLine turns into the status line.
 */
#include "editor/HelpLine.h"

namespace
{
class StaticTextAccessibility : public juce::AccessibilityHandler
{
public:
    explicit StaticTextAccessibility(juce::Label& l)
        : juce::AccessibilityHandler(l, juce::AccessibilityRole::staticText), label(l)
    {
    }

    juce::String getTitle() const override
    {
        // The label's title is read only while its text is empty.
        return label.getText().isNotEmpty() ? label.getText() : label.getTitle();
    }

private:
    juce::Label& label;
};
} // namespace

std::unique_ptr<juce::AccessibilityHandler> HelpLineLabel::createAccessibilityHandler()
{
    return std::make_unique<StaticTextAccessibility>(*this);
}

TooltipMouseListener::TooltipMouseListener(HelpLine* target, juce::String text)
    : helpLine(target), tooltipText(std::move(text))
{
}

void TooltipMouseListener::mouseEnter(const juce::MouseEvent&)
{
    helpLine->updateTooltip(tooltipText);
}

void TooltipMouseListener::mouseExit(const juce::MouseEvent&)
{
    helpLine->updateTooltip({});
}
