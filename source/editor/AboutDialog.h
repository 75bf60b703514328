#pragma once

#include "ui/FocusRing.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The about panel's close cross: a press, Space or Return runs onClick.
class CloseButton : public juce::Component
{
public:
    CloseButton();

    void paint(juce::Graphics& g) override;
    void mouseDown(const juce::MouseEvent& e) override;
    bool keyPressed(const juce::KeyPress& key) override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    std::function<void()> onClick;
};

// The maker's web address; a press, Space or Return opens it in the default browser.
class WebsiteLabel : public juce::Label
{
public:
    WebsiteLabel();

    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    bool keyPressed(const juce::KeyPress& key) override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    // Opens the web site; a test may replace it.
    std::function<void()> open;
};

// Product, version, web site, processor architecture and credits, 450 x 280 pixels. A press on the
// panel, Escape, Return or the cross hides it and runs onDialogClosed. It takes the keyboard focus
// as it shows; Tab cycles between the link and the cross.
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
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    CloseButton closeCross;
    WebsiteLabel websiteLabel;
    juce::String processorName;
    std::function<void()> onDialogClosed;

private:
    void close();

    // The panel's own ring: in a host the panel sits beside the editor, not inside it.
    FocusRing focusRing{*this, {2.0f, 3.0f, 4.0f}};
};
