#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// One continuous level bar with a falling peak marker, captioned above the bar. The editor writes
// the fields and repaints; the meter only draws them. Lengths are in its 80 x 2020 layout units.
// Screen readers see a read-only level indicator whose value is the level and peak in dB.
class VerticalLEDMeter : public juce::Component
{
public:
    VerticalLEDMeter();

    void paint(juce::Graphics& g) override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    // A level of the bar (0..1) in dB with one decimal; -60 for 0.0001 and below.
    static juce::String decibelsText(float barLevel);

    float level = 0.0f; // displayed level, 0..1 of the bar
    float peak = 0.0f;  // held peak, 0..1 of the bar
    int holdFrames = 0; // timer ticks left before the peak starts to fall
    juce::String channelLabel{"L"};
};
