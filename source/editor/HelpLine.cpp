#include "editor/HelpLine.h"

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
