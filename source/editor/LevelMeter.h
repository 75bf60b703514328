#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// One continuous level bar with a falling peak marker, captioned above the bar. The editor writes
// the fields and repaints; the meter only draws them. Lengths are in its 80 x 2020 layout units.
class VerticalLEDMeter : public juce::Component
{
public:
    VerticalLEDMeter();

    void paint(juce::Graphics& g) override;

    float level = 0.0f; // displayed level, 0..1 of the bar
    float peak = 0.0f;  // held peak, 0..1 of the bar
    int holdFrames = 0; // timer ticks left before the peak starts to fall
    juce::String channelLabel{"L"};
};
