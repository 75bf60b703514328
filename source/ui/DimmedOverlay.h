#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The translucent layer laid over a window while something modal sits on top of it (the styled
// dialog, the preset menu, the about panel). It takes every press; onClick, when set, runs on one.
class DimmedOverlay : public juce::Component
{
public:
    void mouseDown(const juce::MouseEvent& e) override;
    void paint(juce::Graphics& g) override;

    std::function<void()> onClick;
    juce::Colour colour = juce::Colours::black.withAlpha(0.6f);
};
