#pragma once

#include "Canvas.h"
#include "PanelTexture.h"

namespace art
{
// The legends screen-printed on the panel: DRIVE with its 1-10 scale, TONE with its ticks, "ovd" and
// "zener" by the switches and "power" by the lamp. The ink wears where the paint below it does.
class PanelLegends
{
public:
    void paint(Canvas& panel, const PanelTexture& texture) const;

private:
    static void draw(juce::Graphics& g);
    static void drawDriveScale(juce::Graphics& g);
    static void drawToneTicks(juce::Graphics& g);
    static void drawSwitchLabels(juce::Graphics& g);
};
} // namespace art
