#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The translucent layer laid over a window while something modal sits on top of it (the styled
// dialog, the preset menu, the about panel). It takes every press; onClick, when set, runs on one.
// Screen readers skip it: it only shades what lies under the modal part.
class DimmedOverlay : public juce::Component
{
public:
    DimmedOverlay();

    void mouseDown(const juce::MouseEvent& e) override;
    void paint(juce::Graphics& g) override;

    std::function<void()> onClick;
    juce::Colour colour = juce::Colours::black.withAlpha(0.6f);
};
