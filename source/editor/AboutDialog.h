#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The about panel's close cross: a press runs onClick.
class CloseButton : public juce::Component
{
public:
    CloseButton();

    void paint(juce::Graphics& g) override;
    void mouseDown(const juce::MouseEvent& e) override;

    std::function<void()> onClick;
};

// The maker's web address; a press opens it in the default browser.
class WebsiteLabel : public juce::Label
{
public:
    WebsiteLabel();

    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
};

// Product, version, web site, processor architecture and credits, 450 x 280 pixels. A press on the
// panel, Escape or the cross hides it and runs onDialogClosed.
class AboutDialog : public juce::Component
{
public:
    static constexpr int width = 450, height = 280;

    AboutDialog();

    void paint(juce::Graphics& g) override;
    void resized() override;
    void mouseDown(const juce::MouseEvent& e) override;
    bool keyPressed(const juce::KeyPress& key) override;
    void visibilityChanged() override;
    void parentHierarchyChanged() override;

    CloseButton closeCross;
    WebsiteLabel websiteLabel;
    juce::String processorName;
    std::function<void()> onDialogClosed;

private:
    void close();
};
