#pragma once

#include "browser/PresetBox.h"
#include "editor/AboutDialog.h"
#include "editor/HelpLine.h"
#include "editor/LevelMeter.h"
#include "processor/PluginProcessor.h"
#include "ui/AccessibleButton.h"
#include "ui/CustomRotaryKnob.h"
#include "ui/DimmedOverlay.h"
#include "ui/EditorLookAndFeels.h"
#include "ui/FilmstripButton.h"
#include "ui/FilmstripSlider.h"
#include "ui/FocusRing.h"
#include "ui/KeyboardFocus.h"

#include <array>
#include <functional>
#include <memory>

// The plug-in window. Every child lives in a fixed 2300 x 2725 layout space and is drawn through one
// uniform scale (window width / 2300), so the window scales freely at a fixed aspect ratio. The
// editor reads the processor only through its public members and follows it on a 33 ms timer.
// Keyboard and screen readers reach every control: Tab follows the panel (the header left to right,
// then the left column, the drive panel and the footer), every change made with a key is one host
// gesture like a mouse drag, keys the editor does not use go on to the host, and a focus ring
// shows the focused control once a key has been pressed.
class QuarvelAudioProcessorEditor : public juce::AudioProcessorEditor, public juce::Timer, public HelpLine
{
public:
    // The button styles, under the names the editor gives them.
    using LargeButtonLookAndFeel = ::LargeButtonLookAndFeel;
    using PresetNavButtonLookAndFeel = ::PresetNavButtonLookAndFeel;
    using ABButtonLookAndFeel = ::ABButtonLookAndFeel;
    using AutoGainButtonLookAndFeel = ::AutoGainButtonLookAndFeel;

    // The pieces of the window, under the names the editor gives them.
    using TooltipMouseListener = ::TooltipMouseListener;
    using VerticalLEDMeter = ::VerticalLEDMeter;
    using CloseButton = ::CloseButton;
    using WebsiteLabel = ::WebsiteLabel;
    using AboutDialog = ::AboutDialog;

    explicit QuarvelAudioProcessorEditor(QuarvelAudioProcessor& processor);
    ~QuarvelAudioProcessorEditor() override;

    void paint(juce::Graphics& g) override;
    void paintOverChildren(juce::Graphics& g) override;
    void resized() override;
    void mouseDown(const juce::MouseEvent& e) override;
    bool keyPressed(const juce::KeyPress& key) override;
    void visibilityChanged() override;
    void timerCallback() override;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    // Shows a help text in the footer, or the status line when the text is empty.
    void updateTooltip(const juce::String& text) override;
    // Marks the active A/B slot's button with white text and the other with grey.
    void updateABButtonStyles();

    // What a rotary knob's readout shows for a value: mix as a whole percentage, the filter
    // frequencies in Hz or whole kHz ("12k"), the trims in dB with a sign and one decimal.
    enum class ReadoutFormat
    {
        percent,
        frequency,
        decibels
    };
    static juce::String readoutText(ReadoutFormat format, double value);

    // "SR: 48k | Models : 96k | Oversampling : ON" for the given host rate and the processor's
    // oversamplingActive (octaves from the host rate to the models' rate: 1, 0 or -1).
    static juce::String statusLineText(double sampleRate, int oversamplingActive);

    static constexpr int baseWidth = 2300;
    static constexpr int baseHeight = 2725;

private:
    // A rotary knob with the parameter it drives, its readout, its caption and the unit a screen
    // reader says after the value.
    struct RotaryControl
    {
        CustomRotaryKnob& knob;
        juce::Label& caption;
        juce::RangedAudioParameter& parameter;
        ReadoutFormat readout;
        const char* unit;
    };

    void createFilmstripControls();
    void configureFilmstripKnob(FilmstripSlider& knob, juce::RangedAudioParameter& parameter, double minimum,
                                double maximum, double interval, const juce::String& helpText);
    void configureFilmstripSwitch(FilmstripButton& button, juce::AudioParameterBool& parameter,
                                  const juce::String& helpText);
    static void makeAccessible(AccessibleKnob& knob, juce::RangedAudioParameter& parameter,
                               const juce::String& unit, const juce::String& helpText);
    static SwitchState switchStateOf(juce::AudioParameterBool& parameter);
    void setFocusOrder();
    void configureRotaryControls();
    void configureRotaryKnob(int index, double minimum, double maximum, double interval, int arcStyle,
                             const juce::String& captionText);
    void configureAutoGainButton();
    void configureMeters();
    void configureAboutButton();
    void createPresetArea();
    void configureHeaderButtons();
    void configureFooter();
    void configureTextButton(juce::TextButton& button, const juce::String& text, juce::LookAndFeel& style);
    void readSettings();

    std::array<RotaryControl, 5> rotaryControls();
    void layOut(juce::Component* child, juce::Rectangle<int> baseBounds, float scale);
    float currentScale() const;
    juce::PropertiesFile* settings();

    static void writeParameter(juce::RangedAudioParameter& parameter, float realValue);
    // A write as one host gesture, as a switch's click makes it.
    static void writeParameterAsGesture(juce::RangedAudioParameter& parameter, float realValue);
    void toggleBypass();
    void leaveBypass();
    void toggleTooltips();
    void followParameters();
    void mirrorBypass();
    void feedMeters();
    void takeFocusFromItsWindow();
    void paintKnobReadouts(juce::Graphics& g, float scale);
    void paintMeterReadouts(juce::Graphics& g, float scale);
    juce::Rectangle<int> meterReadoutArea(float scale) const;
    void openAboutDialog();
    juce::String processorArchitecture();

    QuarvelAudioProcessor& audioProcessor;

    juce::Image backgroundImage;
    juce::Image logoImage;

    std::unique_ptr<FilmstripSlider> driveSlider, toneSlider;
    std::unique_ptr<FilmstripButton> modelTypeSwitch, zModeSwitch, powerSwitch;

    CustomRotaryKnob mixKnob;
    juce::Label mixCaption;
    CustomRotaryKnob highpassKnob;
    juce::Label highpassCaption;
    CustomRotaryKnob lowpassKnob;
    juce::Label lowpassCaption;
    AccessibleButton<juce::ToggleButton> autoGainButton{"AG"};
    CustomRotaryKnob inputKnob;
    juce::Label inputCaption;
    CustomRotaryKnob outputKnob;
    juce::Label outputCaption;

    TooltipMouseListener mixHelp{this, "MIX: Dry/wet blend"};
    TooltipMouseListener highpassHelp{this, "HPF: High-pass filter"};
    TooltipMouseListener lowpassHelp{this, "LPF: Low-pass filter"};
    TooltipMouseListener inputHelp{this, "INPUT: Adjusts input level"};
    TooltipMouseListener outputHelp{this, "OUTPUT: Adjusts output level"};
    TooltipMouseListener autoGainHelp{this, "AUTO GAIN: Level compensation"};
    TooltipMouseListener aboutHelp{this, "Click for About and Plugin Info"};
    TooltipMouseListener prevHelp{this, "PREV: Load previous preset"};
    TooltipMouseListener nextHelp{this, "NEXT: Load next preset"};
    TooltipMouseListener saveHelp{this, "SAVE: Save current settings as preset"};
    TooltipMouseListener deleteHelp{this, "DELETE: Delete current preset"};
    TooltipMouseListener aHelp{this, "A/B COMPARE: Switch to state A"};
    TooltipMouseListener bHelp{this, "A/B COMPARE: Switch to state B"};

    std::unique_ptr<ModernPresetSelectorWrapper> presetSelector;
    AccessibleButton<juce::TextButton> prevButton, nextButton, saveButton, deleteButton, aButton, bButton;

    // Set while a rotary knob is dragged, in the order mix, high-pass, low-pass, input, output.
    std::array<bool, 5> knobDragging{};

    LargeButtonLookAndFeel largeButtonLookAndFeel;
    PresetNavButtonLookAndFeel presetNavButtonLookAndFeel;
    ABButtonLookAndFeel abButtonLookAndFeel;

    juce::ApplicationProperties appProperties;

    HelpLineLabel statusLabel;
    AccessibleButton<juce::TextButton> infoButton;
    bool tooltipsEnabled = true;

    VerticalLEDMeter leftMeter, rightMeter;
    juce::String shownMeterReadouts;

    AccessibleButton<juce::ImageButton> aboutButton;
    AccessibleButton<juce::TextButton> bypassButton;
    bool bypassActive = false;

    std::unique_ptr<AboutDialog> aboutDialog;
    std::unique_ptr<DimmedOverlay> dimmingOverlay;
    FocusReturn aboutFocusReturn;

    // In layout units: 8 (2 pixels at the default size), 10 clear of the control.
    FocusRing focusRing{*this, {8.0f, 10.0f, 24.0f}};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(QuarvelAudioProcessorEditor)
};
