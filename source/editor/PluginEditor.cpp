/*
 * Builds the plug-in's editor, where every child sits at a fixed base rectangle and is scaled by
 * one transform, so the window's width alone sets the scale. The constructor wires each control to
 * a processor parameter, writing through setValueNotifyingHost with change gestures around drags
 * and clicks; its configure steps must run before setFocusOrder and readSettings, which use the
 * controls they create. readSettings sizes the window and starts a 33 ms timer that pulls state
 * back: parameter values into controls, the bypass flag into the overlay, the output level into
 * both meters, and the keyboard focus from the host window. The size ratio and the help-text
 * switch persist in a properties file.
 */
#include "editor/PluginEditor.h"

#include "VOR38Pictures.h"
#include "browser/PresetCommands.h"

namespace
{
// About 30 ticks a second; every timer-driven update (controls, bypass, meters, focus) runs at
// this rate.
constexpr int timerIntervalMilliseconds = 33;
// Frame count shared by the drive and tone filmstrips.
constexpr int knobFrames = 128;
// Window size as a fraction of the base size when no stored ratio exists.
constexpr double defaultSizeRatio = 0.25;
// Smallest window allowed by the constrainer; 383 x 454 is about one sixth of the 2300 x 2725
// layout.
constexpr int minimumWidth = 383, minimumHeight = 454;

const juce::Colour bandColour{0xff1a1a1a};
const juce::Colour bandLineColour{0xff3a3a3a};
const juce::Colour productNameColour{0xfff0f0f0};
const juce::Colour captionColour{0xfff0f0f0};
const juce::Colour buttonBody{0xff2a2a2a};
const juce::Colour buttonBodyOn{0xff3a3a3a};

// Base rectangles (x, y, width, height) in the 2300 x 2725 layout space.
const juce::Rectangle<int> driveSliderBounds{856, 708, 586, 586};
const juce::Rectangle<int> toneSliderBounds{876, 1510, 571, 665};
const juce::Rectangle<int> modelTypeSwitchBounds{546, 1244, 256, 431};
const juce::Rectangle<int> zModeSwitchBounds{1467, 1232, 298, 489};
const juce::Rectangle<int> powerSwitchBounds{1521, 1706, 186, 200};
const juce::Rectangle<int> aboutButtonBounds{15, 69, 243, 162};
const juce::Rectangle<int> autoGainButtonBounds{1968, 93, 137, 115};
const juce::Rectangle<int> presetSelectorBounds{280, 70, 815, 160};
const juce::Rectangle<int> prevButtonBounds{1105, 70, 120, 160};
const juce::Rectangle<int> nextButtonBounds{1235, 70, 120, 160};
const juce::Rectangle<int> saveButtonBounds{1365, 70, 120, 160};
const juce::Rectangle<int> deleteButtonBounds{1495, 70, 120, 160};
const juce::Rectangle<int> aButtonBounds{1685, 70, 120, 160};
const juce::Rectangle<int> bButtonBounds{1815, 70, 120, 160};
// Each caption sits directly above its knob (390 + 100 = 490), and the caption and knob pairs
// repeat every 420 units down the left column.
const juce::Rectangle<int> inputCaptionBounds{80, 390, 240, 100};
const juce::Rectangle<int> inputKnobBounds{80, 490, 240, 240};
const juce::Rectangle<int> outputCaptionBounds{80, 810, 240, 100};
const juce::Rectangle<int> outputKnobBounds{80, 910, 240, 240};
const juce::Rectangle<int> mixCaptionBounds{80, 1230, 240, 100};
const juce::Rectangle<int> mixKnobBounds{80, 1330, 240, 240};
const juce::Rectangle<int> highpassCaptionBounds{80, 1650, 240, 100};
const juce::Rectangle<int> highpassKnobBounds{80, 1750, 240, 240};
const juce::Rectangle<int> lowpassCaptionBounds{80, 2070, 240, 100};
const juce::Rectangle<int> lowpassKnobBounds{80, 2170, 240, 240};
// Each meter is 80 x 2020, the size the meter's own drawing is laid out for; the right meter sits
// 100 units to the right.
const juce::Rectangle<int> leftMeterBounds{2010, 390, 80, 2020};
const juce::Rectangle<int> rightMeterBounds{2110, 390, 80, 2020};
const juce::Rectangle<int> infoButtonBounds{50, 2572, 200, 80};
// The help line fills the footer between the INFO button (ending at 250) and the bypass button
// (starting at 1710).
const juce::Rectangle<int> statusLabelBounds{260, 2510, 1035, 205};
const juce::Rectangle<int> bypassButtonBounds{1710, 2572, 200, 80};

// A smoothed level of 0.2 shows as 0.6 of the bar; any level above one third fills it.
constexpr float displayGain = 3.0f;
constexpr int peakHoldTicks = 60;
constexpr float peakFallFactor = 0.95f;

// The level readouts sit in the right panel under the two meters (which both show the same level),
// in layout units.
const juce::Rectangle<int> meterReadoutBounds{2000, 2414, 200, 84};
// Font height in layout units; paintMeterReadouts multiplies it by the current scale.
constexpr float meterReadoutFontHeight = 36.0f;

// An image that cannot be decoded comes back invalid; paint and configureAboutButton check isValid
// before using theirs.
juce::Image picture(const char* data, int size)
{
    return juce::ImageCache::getFromMemory(data, size);
}

// Truncates toward zero: 225 * 0.3 = 67.5 becomes 67.
int truncated(float value)
{
    return (int)value;
}

// The host's name of a parameter, which screen readers read as the control's title.
juce::String hostName(const juce::RangedAudioParameter& parameter)
{
    // The host's name of the parameter, cut to at most 64 characters.
    return parameter.getName(64);
}
} // namespace

QuarvelAudioProcessorEditor::QuarvelAudioProcessorEditor(QuarvelAudioProcessor& p)
    : AudioProcessorEditor(p), audioProcessor(p)
{
    setTitle("VOR38");
    setWantsKeyboardFocus(true);
    // Tab then cycles through the editor's own controls in the order setFocusOrder sets.
    setFocusContainerType(FocusContainerType::keyboardFocusContainer);

    backgroundImage = picture(VOR38Pictures::panelBackground_png, VOR38Pictures::panelBackground_pngSize);
    logoImage = picture(VOR38Pictures::logoGlyph_png, VOR38Pictures::logoGlyph_pngSize);

    // setFocusOrder at the end of this run dereferences presetSelector and the filmstrip controls,
    // so they must be created first.
    createFilmstripControls();
    configureRotaryControls();
    configureMeters();
    configureAboutButton();
    createPresetArea();
    configureHeaderButtons();
    configureFooter();
    setFocusOrder();

    // Stored as XML in the user's (not shared) file, written no sooner than 3 s after a change, so
    // a burst of resizes gives one write.
    appProperties.setStorageParameters(
        []
        {
            juce::PropertiesFile::Options options;
            options.applicationName = "VOR38";
            options.filenameSuffix = "settings";
            options.folderName = {};
            options.osxLibrarySubFolder = "Application Support";
            options.commonToAllUsers = false;
            options.ignoreCaseOfKeyNames = false;
            options.doNotSave = false;
            options.millisecondsBeforeSaving = 3000;
            options.storageFormat = juce::PropertiesFile::storeAsXML;
            return options;
        }());

    // Limits set on the constrainer directly: the editor's own setResizeLimits would resize the still
    // empty window and store that size before the stored one has been read.
    auto* limits = getConstrainer();
    // Fixes the aspect ratio to the base layout and caps the window at the base size.
    limits->setFixedAspectRatio((double)baseWidth / (double)baseHeight);
    limits->setSizeLimits(minimumWidth, minimumHeight, baseWidth, baseHeight);

    // Last, because it sizes the window, which calls resized, and that lays out every child
    // configured above.
    readSettings();
}

QuarvelAudioProcessorEditor::~QuarvelAudioProcessorEditor()
{
    // Stopped first, so no timer callback touches members while they are torn down.
    stopTimer();

    // Cleared before the panel goes, so closing it during destruction cannot call back into this
    // editor.
    if (aboutDialog != nullptr)
        aboutDialog->onDialogClosed = nullptr;
    aboutDialog.reset();
    dimmingOverlay.reset();

    // These buttons drop their look-and-feel pointers before the look-and-feel objects they point
    // to can go away.
    for (auto* button : {&prevButton, &nextButton, &saveButton, &deleteButton, &aButton, &bButton,
                         &infoButton, &bypassButton})
        button->setLookAndFeel(nullptr);

    // Stores the final window size as its ratio to the base width.
    if (auto* s = settings())
        s->setValue("sizeRatio", (double)currentScale());
}

void QuarvelAudioProcessorEditor::createFilmstripControls()
{
    const auto driveStrip = picture(VOR38Pictures::driveKnobStrip_png, VOR38Pictures::driveKnobStrip_pngSize);
    const auto toneStrip = picture(VOR38Pictures::toneKnobStrip_png, VOR38Pictures::toneKnobStrip_pngSize);
    const auto modelTypeStrip =
        picture(VOR38Pictures::modelTypeSwitchStrip_png, VOR38Pictures::modelTypeSwitchStrip_pngSize);
    const auto zModeStrip =
        picture(VOR38Pictures::zModeSwitchStrip_png, VOR38Pictures::zModeSwitchStrip_pngSize);
    const auto powerStrip = picture(VOR38Pictures::powerLampStrip_png, VOR38Pictures::powerLampStrip_pngSize);

    driveSlider = std::make_unique<FilmstripSlider>(driveStrip, knobFrames);
    // Drive runs 0 to 1 in steps of 0.001.
    configureFilmstripKnob(*driveSlider, *audioProcessor.driveParam, 0.0, 1.0, 0.001,
                           "DRIVE: Controls saturation intensity");

    toneSlider = std::make_unique<FilmstripSlider>(toneStrip, knobFrames);
    configureFilmstripKnob(*toneSlider, *audioProcessor.toneParam, -10.0, 10.0, 0.01,
                           "TONE: Tilt EQ (-10=Warm, 0=Flat, +10=Bright)");

    // The switch shows the clean family while on, so its state is the inverse of the parameter.
    modelTypeSwitch = std::make_unique<FilmstripButton>(modelTypeStrip);
    // Starts on the clean family; followParameters sets the true state on the first tick.
    modelTypeSwitch->setToggleState(true, juce::dontSendNotification);
    modelTypeSwitch->onClick = [this]
    {
        // Writes the inverse of the lever: true (clean) writes 0, false writes 1 to the overdrive
        // parameter.
        writeParameterAsGesture(*audioProcessor.overdriveSwitchParam,
                                modelTypeSwitch->getToggleState() ? 0.0f : 1.0f);
    };
    configureFilmstripSwitch(*modelTypeSwitch, *audioProcessor.overdriveSwitchParam,
                             "MODEL TYPE: UP=CLEAN / DOWN=OVD");

    zModeSwitch = std::make_unique<FilmstripButton>(zModeStrip);
    zModeSwitch->setToggleState(false, juce::dontSendNotification);
    zModeSwitch->onClick = [this] {
        // The Z-mode lever maps directly: true writes 1.
        writeParameterAsGesture(*audioProcessor.zenerSwitchParam,
                                zModeSwitch->getToggleState() ? 1.0f : 0.0f);
    };
    configureFilmstripSwitch(*zModeSwitch, *audioProcessor.zenerSwitchParam, "Z-MODE: UP=OFF / DOWN=ON");

    // The lamp is lit while the plug-in is active, that is while bypass is off.
    powerSwitch = std::make_unique<FilmstripButton>(powerStrip);
    // Lit while bypass is off, so the initial state is the inverse of the bypass parameter.
    powerSwitch->setToggleState(!audioProcessor.bypassParam->get(), juce::dontSendNotification);
    // toggleBypass reads the parameter, not the lamp's state, to decide which way to switch.
    powerSwitch->onClick = [this] { toggleBypass(); };
    configureFilmstripSwitch(*powerSwitch, *audioProcessor.bypassParam, "POWER: Toggle plugin bypass");

    // Stable IDs, so a control can be found by ID independent of its place in the tree.
    driveSlider->setComponentID("driveSlider");
    toneSlider->setComponentID("toneSlider");
    modelTypeSwitch->setComponentID("modelTypeSwitch");
    zModeSwitch->setComponentID("zModeSwitch");
    powerSwitch->setComponentID("powerSwitch");
}

void QuarvelAudioProcessorEditor::configureFilmstripKnob(FilmstripSlider& knob,
                                                         juce::RangedAudioParameter& parameter,
                                                         double minimum, double maximum, double interval,
                                                         const juce::String& helpText)
{
    // The interval snaps the knob to steps in real units, not in the parameter's 0..1 range.
    knob.setRange(minimum, maximum, interval);
    // A double-click returns the knob to the parameter's default, converted from 0..1 into real
    // units.
    knob.setDoubleClickReturnValue(true, parameter.convertFrom0to1(parameter.getDefaultValue()));
    // Dragging 1000 pixels sweeps the whole range.
    knob.setMouseDragSensitivity(1000);
    knob.textFormatter = [](double value) { return juce::String(value, 1); };
    // The asynchronous notice arrives after onValueChange is assigned below, so it writes the
    // value just read back into the parameter.
    knob.setValue(parameter.convertFrom0to1(parameter.getValue()), juce::sendNotificationAsync);
    // Writes on every value change; drags are bracketed as one host gesture by onDragStart and
    // onDragEnd.
    knob.onValueChange = [&knob, &parameter] { writeParameter(parameter, (float)knob.getValue()); };
    knob.onDragStart = [&parameter] { parameter.beginChangeGesture(); };
    knob.onDragEnd = [&parameter] { parameter.endChangeGesture(); };
    // Copies the help text into the callback, so it does not depend on the caller's string.
    knob.onMouseEnter = [this, helpText] { updateTooltip(helpText); };
    knob.onMouseExit = [this] { updateTooltip({}); };
    makeAccessible(knob, parameter, {}, helpText);
    addAndMakeVisible(knob);
}

// Screen readers hear a switch as the parameter it switches: overdrive is on while the lever's clean
// family is off, bypass while the lamp is dark.
void QuarvelAudioProcessorEditor::configureFilmstripSwitch(FilmstripButton& button,
                                                           juce::AudioParameterBool& parameter,
                                                           const juce::String& helpText)
{
    button.onMouseEnter = [this, helpText] { updateTooltip(helpText); };
    button.onMouseExit = [this] { updateTooltip({}); };
    button.setTitle(hostName(parameter));
    button.setHelpText(helpText);
    // The switch reads the parameter live each time it is asked, not a copy taken now.
    button.switchState = switchStateOf(parameter);
    addAndMakeVisible(button);
}

// A knob reads as its parameter: the host's name, the parameter's text with the unit, and text a
// reader types goes through the parameter's own reading.
void QuarvelAudioProcessorEditor::makeAccessible(AccessibleKnob& knob, juce::RangedAudioParameter& parameter,
                                                 const juce::String& unit, const juce::String& helpText)
{
    knob.setTitle(hostName(parameter));
    knob.setHelpText(helpText);
    // A value in real units goes to 0..1 and then to the parameter's text, with the unit appended
    // when there is one, for example "2.0 dB" for a knob with unit "dB".
    knob.describeValue = [&parameter, unit](double value)
    {
        const auto text = parameter.getText(parameter.convertTo0to1((float)value), 0);
        return unit.isEmpty() ? text : text + " " + unit;
    };
    // Surrounding spaces are trimmed before the parameter parses the text; the result is converted
    // back to real units for the knob.
    knob.parseValue = [&parameter](const juce::String& text)
    { return (double)parameter.convertFrom0to1(parameter.getValueForText(text.trim())); };
}

SwitchState QuarvelAudioProcessorEditor::switchStateOf(juce::AudioParameterBool& parameter)
{
    // The first function gives on or off, the second the parameter's own text for that state.
    return {[&parameter] { return parameter.get(); },
            [&parameter] { return parameter.getCurrentValueAsText(); }};
}

// The panel's reading order: the header left to right, the left column top to bottom, the drive
// panel (drive, the two switches, tone, the lamp), then the footer.
void QuarvelAudioProcessorEditor::setFocusOrder()
{
    const std::initializer_list<juce::Component*> order = {
        &aboutButton,      presetSelector.get(), &prevButton,       &nextButton,
        &saveButton,       &deleteButton,        &aButton,          &bButton,
        &autoGainButton,   &inputKnob,           &outputKnob,       &mixKnob,
        &highpassKnob,     &lowpassKnob,         driveSlider.get(), modelTypeSwitch.get(),
        zModeSwitch.get(), toneSlider.get(),     powerSwitch.get(), &infoButton,
        &bypassButton};
    // Orders start at 1 and give the 21 controls above 1 to 21 in list order.
    int position = 0;
    for (auto* control : order)
        control->setExplicitFocusOrder(++position);
}

// The order here is the index order used by configureRotaryKnob's index and by knobDragging: mix,
// high-pass, low-pass, input, output.
std::array<QuarvelAudioProcessorEditor::RotaryControl, 5> QuarvelAudioProcessorEditor::rotaryControls()
{
    return {
        {{mixKnob, mixCaption, *audioProcessor.mixParam, ReadoutFormat::percent, "%"},
         {highpassKnob, highpassCaption, *audioProcessor.highpassFreqParam, ReadoutFormat::frequency, "Hz"},
         {lowpassKnob, lowpassCaption, *audioProcessor.lowpassFreqParam, ReadoutFormat::frequency, "Hz"},
         {inputKnob, inputCaption, *audioProcessor.inputTrimParam, ReadoutFormat::decibels, "dB"},
         {outputKnob, outputCaption, *audioProcessor.outputTrimParam, ReadoutFormat::decibels, "dB"}}};
}

void QuarvelAudioProcessorEditor::configureRotaryControls()
{
    // Each knob reports hover to its own help listener, which puts that knob's text in the footer.
    mixKnob.addMouseListener(&mixHelp, false);
    highpassKnob.addMouseListener(&highpassHelp, false);
    lowpassKnob.addMouseListener(&lowpassHelp, false);
    inputKnob.addMouseListener(&inputHelp, false);
    outputKnob.addMouseListener(&outputHelp, false);

    // The first argument is an index into rotaryControls, so it must match that order.
    configureRotaryKnob(0, 0.0, 100.0, 0.1, 0, "MIX");
    configureRotaryKnob(1, 20.0, 500.0, 1.0, 0, "HPF");
    configureRotaryKnob(2, 8000.0, 20000.0, 1.0, 1, "LPF");
    configureAutoGainButton();
    configureRotaryKnob(3, -10.0, 10.0, 0.1, 2, "INPUT");
    configureRotaryKnob(4, -10.0, 10.0, 0.1, 2, "OUTPUT");

    const std::pair<TooltipMouseListener*, CustomRotaryKnob*> helpTexts[] = {{&mixHelp, &mixKnob},
                                                                             {&highpassHelp, &highpassKnob},
                                                                             {&lowpassHelp, &lowpassKnob},
                                                                             {&inputHelp, &inputKnob},
                                                                             {&outputHelp, &outputKnob}};
    // Each knob's screen-reader help text is the same text its hover shows in the footer.
    for (const auto& [help, knob] : helpTexts)
        knob->setHelpText(help->getTooltipText());

    mixKnob.setComponentID("mixKnob");
    highpassKnob.setComponentID("highpassKnob");
    lowpassKnob.setComponentID("lowpassKnob");
    inputKnob.setComponentID("inputKnob");
    outputKnob.setComponentID("outputKnob");
}

void QuarvelAudioProcessorEditor::configureRotaryKnob(int index, double minimum, double maximum,
                                                      double interval, int arcStyle,
                                                      const juce::String& captionText)
{
    // The copied entry holds references, so knob and parameter below refer to the editor's
    // members.
    const auto control = rotaryControls()[(size_t)index];
    auto& knob = control.knob;
    auto& parameter = control.parameter;

    knob.setRange(minimum, maximum, interval);
    knob.setDoubleClickReturnValue(true, parameter.convertFrom0to1(parameter.getDefaultValue()));
    knob.setMouseDragSensitivity(1000);
    knob.arcStyle = arcStyle;
    // As with the filmstrip knobs, the asynchronous notice reaches the onValueChange set below.
    knob.setValue(parameter.convertFrom0to1(parameter.getValue()), juce::sendNotificationAsync);
    knob.onValueChange = [this, &knob, &parameter]
    {
        writeParameter(parameter, (float)knob.getValue());
        // The whole editor repaints because the value readout is drawn by the editor's paint on
        // top of the knob area.
        repaint();
    };
    knob.onDragStart = [this, index, &parameter]
    {
        parameter.beginChangeGesture();
        // Keeps the readout shown while dragging even if the pointer leaves the knob.
        knobDragging[(size_t)index] = true;
        repaint();
    };
    knob.onDragEnd = [this, index, &parameter]
    {
        parameter.endChangeGesture();
        knobDragging[(size_t)index] = false;
        repaint();
    };
    makeAccessible(knob, parameter, control.unit, {});
    addAndMakeVisible(knob);

    auto& caption = control.caption;
    caption.setText(captionText, juce::dontSendNotification);
    caption.setJustificationType(juce::Justification::centred);
    caption.setFont(juce::Font(60.0f, juce::Font::bold));
    caption.setColour(juce::Label::textColourId, captionColour);
    caption.setColour(juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    caption.setComponentID(knob.getComponentID() + "Caption");
    // The knob's own title names it for screen readers.
    caption.setAccessible(false);
    addAndMakeVisible(caption);
}

void QuarvelAudioProcessorEditor::configureAutoGainButton()
{
    // One instance for every editor in the process: it holds no state.
    static AutoGainButtonLookAndFeel autoGainLookAndFeel;

    autoGainButton.setLookAndFeel(&autoGainLookAndFeel);
    autoGainButton.setToggleState(audioProcessor.autoGainParam->get(), juce::dontSendNotification);
    // Writes the button's toggle state, 1 for on, as one host gesture.
    autoGainButton.onClick = [this] {
        writeParameterAsGesture(*audioProcessor.autoGainParam, autoGainButton.getToggleState() ? 1.0f : 0.0f);
    };
    autoGainButton.addMouseListener(&autoGainHelp, false);
    autoGainButton.setTitle(hostName(*audioProcessor.autoGainParam));
    autoGainButton.setHelpText(autoGainHelp.getTooltipText());
    // Screen readers read the button's state from the parameter.
    autoGainButton.switchState = switchStateOf(*audioProcessor.autoGainParam);
    autoGainButton.setComponentID("autoGainButton");
    addAndMakeVisible(autoGainButton);
}

void QuarvelAudioProcessorEditor::configureMeters()
{
    // The left meter keeps its default "L".
    rightMeter.channelLabel = "R";
    rightMeter.repaint();
    leftMeter.setComponentID("leftMeter");
    rightMeter.setComponentID("rightMeter");
    // Both meters show the one output level: screen readers read it once, from the left meter.
    leftMeter.setTitle("Output level");
    rightMeter.setAccessible(false);
    addAndMakeVisible(leftMeter);
    addAndMakeVisible(rightMeter);
}

void QuarvelAudioProcessorEditor::configureAboutButton()
{
    // Without a valid logo the button gets no images.
    if (logoImage.isValid())
    {
        auto dimmed = logoImage.createCopy();
        // Dimmed to 60 % alpha at rest; the full-strength copy shows on hover and press.
        dimmed.multiplyAllAlphas(0.6f);
        const auto bright = logoImage.createCopy();
        aboutButton.setImages(false, true, true, dimmed, 1.0f, juce::Colours::transparentBlack, bright, 1.0f,
                              juce::Colours::transparentBlack, bright, 1.0f, juce::Colours::transparentBlack,
                              0.0f);
    }
    aboutButton.setMouseCursor(juce::MouseCursor::PointingHandCursor);
    aboutButton.addMouseListener(&aboutHelp, false);
    // Opens (or reopens) the about panel over the whole window.
    aboutButton.onClick = [this] { openAboutDialog(); };
    aboutButton.setTitle("About VOR38");
    aboutButton.setHelpText(aboutHelp.getTooltipText());
    aboutButton.setComponentID("aboutButton");
    addAndMakeVisible(aboutButton);
}

void QuarvelAudioProcessorEditor::configureTextButton(juce::TextButton& button, const juce::String& text,
                                                      juce::LookAndFeel& style)
{
    button.setButtonText(text);
    button.setLookAndFeel(&style);
    button.setColour(juce::TextButton::buttonColourId, buttonBody);
    button.setColour(juce::TextButton::textColourOffId, juce::Colours::white);
    button.setColour(juce::TextButton::buttonOnColourId, buttonBodyOn);
}

void QuarvelAudioProcessorEditor::createPresetArea()
{
    presetSelector = std::make_unique<ModernPresetSelectorWrapper>(audioProcessor.presetManager.get());
    // The selector is given the editor as the parent for its overlay.
    presetSelector->selector.overlayParent = this;
    presetSelector->setComponentID("presetSelector");
    addAndMakeVisible(*presetSelector);
}

void QuarvelAudioProcessorEditor::configureHeaderButtons()
{
    configureTextButton(prevButton, "<", presetNavButtonLookAndFeel);
    configureTextButton(nextButton, ">", presetNavButtonLookAndFeel);
    configureTextButton(saveButton, "+", presetNavButtonLookAndFeel);
    configureTextButton(deleteButton, "-", presetNavButtonLookAndFeel);
    configureTextButton(aButton, "A", abButtonLookAndFeel);
    configureTextButton(bButton, "B", abButtonLookAndFeel);

    prevButton.addMouseListener(&prevHelp, false);
    nextButton.addMouseListener(&nextHelp, false);
    saveButton.addMouseListener(&saveHelp, false);
    deleteButton.addMouseListener(&deleteHelp, false);
    aButton.addMouseListener(&aHelp, false);
    bButton.addMouseListener(&bHelp, false);

    prevButton.onClick = [this] { presetSelector->selectPreviousPreset(); };
    nextButton.onClick = [this] { presetSelector->selectNextPreset(); };
    saveButton.onClick = [this] { runSavePresetCommand(*this, presetSelector.get()); };
    deleteButton.onClick = [this] { runDeletePresetCommand(*this, presetSelector.get()); };
    aButton.onClick = [this]
    {
        // Switches the active slot first, then recolours both buttons to show which one is active.
        audioProcessor.abCompare.switchToA();
        updateABButtonStyles();
    };
    bButton.onClick = [this]
    {
        audioProcessor.abCompare.switchToB();
        updateABButtonStyles();
    };

    const std::tuple<juce::Button*, const char*, TooltipMouseListener*> commands[] = {
        {&prevButton, "Previous preset", &prevHelp},
        {&nextButton, "Next preset", &nextHelp},
        {&saveButton, "Save preset", &saveHelp},
        {&deleteButton, "Delete preset", &deleteHelp},
        {&aButton, "Compare A", &aHelp},
        {&bButton, "Compare B", &bHelp}};
    for (const auto& [button, title, help] : commands)
    {
        button->setTitle(title);
        button->setHelpText(help->getTooltipText());
    }
    // A and B read as switches: on while their slot is the active one.
    aButton.switchState = {[this] { return audioProcessor.abCompare.activeIsA; }, {}};
    bButton.switchState = {[this] { return !audioProcessor.abCompare.activeIsA; }, {}};

    prevButton.setComponentID("prevButton");
    nextButton.setComponentID("nextButton");
    saveButton.setComponentID("saveButton");
    deleteButton.setComponentID("deleteButton");
    aButton.setComponentID("aButton");
    bButton.setComponentID("bButton");

    for (auto* button : {&prevButton, &nextButton, &saveButton, &deleteButton, &aButton, &bButton})
        addAndMakeVisible(*button);

    // Colours the A and B buttons for the slot active when the editor opens.
    updateABButtonStyles();
}

void QuarvelAudioProcessorEditor::configureFooter()
{
    statusLabel.setJustificationType(juce::Justification::centredLeft);
    statusLabel.setFont(juce::Font(60.0f));
    statusLabel.setColour(juce::Label::textColourId, juce::Colours::white);
    statusLabel.setColour(juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    // The help line takes no clicks, so presses on it reach the editor beneath.
    statusLabel.setInterceptsMouseClicks(false, false);
    statusLabel.setTitle("Help line");
    statusLabel.setComponentID("statusLabel");
    addAndMakeVisible(statusLabel);
    // Above its siblings without taking the keyboard focus.
    statusLabel.toFront(false);

    infoButton.setButtonText("INFO");
    infoButton.setLookAndFeel(&largeButtonLookAndFeel);
    // A click flips the button's state before onClick runs, and toggleTooltips reads that new
    // state.
    infoButton.setClickingTogglesState(true);
    infoButton.setColour(juce::TextButton::buttonColourId, buttonBody);
    // Half-transparent text while off, full white while on.
    infoButton.setColour(juce::TextButton::textColourOffId,
                         juce::Colours::white.withAlpha((juce::uint8)0x80));
    infoButton.setColour(juce::TextButton::buttonOnColourId, buttonBodyOn);
    infoButton.setColour(juce::TextButton::textColourOnId, juce::Colours::white);
    infoButton.onClick = [this] { toggleTooltips(); };
    infoButton.setTitle("Help texts");
    infoButton.setHelpText("INFO: Help texts in the footer on or off");
    infoButton.setComponentID("infoButton");
    addAndMakeVisible(infoButton);

    configureTextButton(bypassButton, "BYPASS", largeButtonLookAndFeel);
    bypassButton.onClick = [this] { toggleBypass(); };
    bypassButton.setTitle(hostName(*audioProcessor.bypassParam));
    bypassButton.setHelpText("BYPASS: Toggle plugin bypass");
    bypassButton.switchState = switchStateOf(*audioProcessor.bypassParam);
    bypassButton.setComponentID("bypassButton");
    addAndMakeVisible(bypassButton);
}

void QuarvelAudioProcessorEditor::readSettings()
{
    // Used when no settings file can be had; the help texts then keep their member default.
    auto sizeRatio = defaultSizeRatio;
    if (auto* s = settings())
    {
        sizeRatio = s->getDoubleValue("sizeRatio", defaultSizeRatio);
        // Help texts are on unless the file says otherwise.
        tooltipsEnabled = s->getBoolValue("tooltipsEnabled", true);
    }

    infoButton.setToggleState(tooltipsEnabled, juce::dontSendNotification);
    // The drive and tone value bubbles follow the same switch as the footer help texts.
    driveSlider->showValuePopup = tooltipsEnabled;
    toneSlider->showValuePopup = tooltipsEnabled;

    // The stored ratio is applied as stored; the constrainer's limits apply to later resizes.
    setResizable(true, true);
    // The resize corner is a mouse's handle; screen readers skip it (hosts size the window).
    for (auto* child : getChildren())
        if (auto* corner = dynamic_cast<juce::ResizableCornerComponent*>(child))
            corner->setAccessible(false);
    // With the 2300 x 2725 layout and the default ratio 0.25 this gives 575 x 681, since 681.25 is
    // truncated.
    setSize((int)(baseWidth * sizeRatio), (int)(baseHeight * sizeRatio));

    // Fills the status line now; updateTooltip does nothing while the editor is not yet visible,
    // which visibilityChanged covers.
    updateTooltip({});
    // Started last, after every control it updates exists.
    startTimer(timerIntervalMilliseconds);
}

juce::PropertiesFile* QuarvelAudioProcessorEditor::settings()
{
#if JUCE_LINUX || JUCE_BSD
    // JUCE puts the all-users file of these systems under /var, which only the administrator can
    // write; the current user's file is the one that applies there.
    return appProperties.getUserSettings();
#else
    // Passing true returns the user's file when the shared file is read-only.
    return appProperties.getCommonSettings(true);
#endif
}

float QuarvelAudioProcessorEditor::currentScale() const
{
    // Scale comes from the width alone; the fixed aspect ratio keeps the height in step.
    return (float)getWidth() / (float)baseWidth;
}

void QuarvelAudioProcessorEditor::layOut(juce::Component* child, juce::Rectangle<int> baseBounds, float scale)
{
    // Bounds are given in base units and the transform scales the whole child, its position
    // included: a knob at x 80 with scale 0.25 lands at 20.
    child->setBounds(baseBounds);
    child->setTransform(juce::AffineTransform::scale(scale));
}

void QuarvelAudioProcessorEditor::resized()
{
    const auto scale = currentScale();
    // Saved on every resize; the file's 3-second delay turns a drag into one write.
    if (auto* s = settings())
        s->setValue("sizeRatio", (double)scale);

    // A filmstrip control without its picture has no size and stays out of the layout.
    const std::pair<juce::Component*, juce::Rectangle<int>> filmstripControls[] = {
        {driveSlider.get(), driveSliderBounds},
        {toneSlider.get(), toneSliderBounds},
        {modelTypeSwitch.get(), modelTypeSwitchBounds},
        {zModeSwitch.get(), zModeSwitchBounds},
        {powerSwitch.get(), powerSwitchBounds}};
    // Null or zero-width controls are skipped instead of getting bounds.
    for (const auto& [control, bounds] : filmstripControls)
        if (control != nullptr && control->getWidth() > 0)
            layOut(control, bounds, scale);

    const std::pair<juce::Component*, juce::Rectangle<int>> children[] = {
        {&aboutButton, aboutButtonBounds},
        {&autoGainButton, autoGainButtonBounds},
        {presetSelector.get(), presetSelectorBounds},
        {&prevButton, prevButtonBounds},
        {&nextButton, nextButtonBounds},
        {&saveButton, saveButtonBounds},
        {&deleteButton, deleteButtonBounds},
        {&aButton, aButtonBounds},
        {&bButton, bButtonBounds},
        {&inputCaption, inputCaptionBounds},
        {&inputKnob, inputKnobBounds},
        {&outputCaption, outputCaptionBounds},
        {&outputKnob, outputKnobBounds},
        {&mixCaption, mixCaptionBounds},
        {&mixKnob, mixKnobBounds},
        {&highpassCaption, highpassCaptionBounds},
        {&highpassKnob, highpassKnobBounds},
        {&lowpassCaption, lowpassCaptionBounds},
        {&lowpassKnob, lowpassKnobBounds},
        {&leftMeter, leftMeterBounds},
        {&rightMeter, rightMeterBounds},
        {&infoButton, infoButtonBounds},
        {&statusLabel, statusLabelBounds},
        {&bypassButton, bypassButtonBounds}};
    for (const auto& [child, bounds] : children)
        layOut(child, bounds, scale);

    // Keeps the auto-gain button above its siblings after the layout pass.
    autoGainButton.toFront(false);
}

void QuarvelAudioProcessorEditor::paint(juce::Graphics& g)
{
    const auto s = currentScale();
    const auto width = getWidth(), height = getHeight();

    // The header is 300 units, the footer 225: at scale 0.25 they are 75 and 56 pixels.
    const auto headerHeight = truncated(300.0f * s);
    g.setColour(bandColour);
    g.fillRect(0, 0, width, headerHeight);
    g.setColour(bandLineColour);
    g.drawLine(0.0f, (float)headerHeight, (float)width, (float)headerHeight, 2.0f);

    const auto footerHeight = truncated(225.0f * s);
    const auto footerTop = height - footerHeight;
    g.setColour(bandColour);
    g.fillRect(0, footerTop, width, footerHeight);
    g.setColour(bandLineColour);
    g.drawLine(0.0f, (float)footerTop, (float)width, (float)footerTop, 2.0f);

    // The name's box is 300 pixels wide at every size.
    g.setColour(productNameColour);
    g.setFont(juce::Font(80.0f * s, juce::Font::bold));
    // The box's right edge is 50 scaled units in from the window's edge; only the width stays 300
    // pixels.
    g.drawText("VOR38",
               juce::Rectangle<float>((float)(width - truncated(50.0f * s) - 300), (float)footerTop, 300.0f,
                                      (float)footerHeight),
               juce::Justification::centredRight, true);

    const auto panelTop = headerHeight;
    // Header 300 + panel 2200 + footer 225 make the 2725-unit height; side 400 + centre 1500 +
    // side 400 make the 2300-unit width.
    const auto panelHeight = truncated(2200.0f * s);
    const auto sidePanelWidth = truncated(400.0f * s);
    const auto centreWidth = truncated(1500.0f * s);
    g.setColour(bandColour);
    g.fillRect(0, panelTop, sidePanelWidth, panelHeight);

    if (backgroundImage.isValid())
    {
        // The whole background image is stretched into the centre panel, whatever its own size.
        g.drawImage(backgroundImage, sidePanelWidth, panelTop, centreWidth, panelHeight, 0, 0,
                    backgroundImage.getWidth(), backgroundImage.getHeight());
    }
    else
    {
        // Without the picture the centre gets a dark gradient and a red message across the panel
        // band.
        g.setGradientFill(juce::ColourGradient(juce::Colour(0xff0a0a0a), 0.0f, (float)panelTop,
                                               juce::Colour(0xff1a1a1a), 0.0f,
                                               (float)(panelTop + panelHeight), false));
        g.fillRect(sidePanelWidth, panelTop, centreWidth, panelHeight);
        g.setColour(juce::Colours::red);
        g.setFont(juce::Font(20.0f, juce::Font::bold));
        g.drawText("Background image not loaded",
                   juce::Rectangle<float>(0.0f, (float)panelTop, (float)width, (float)panelHeight),
                   juce::Justification::centred, true);
    }

    g.setColour(bandColour);
    g.fillRect(sidePanelWidth + centreWidth, panelTop, sidePanelWidth, panelHeight);

    // The readouts are painted by the editor, under the child components.
    paintMeterReadouts(g, s);
    paintKnobReadouts(g, s);
}

void QuarvelAudioProcessorEditor::paintOverChildren(juce::Graphics& g)
{
    // Painted over every child, so the whole window darkens while bypassed.
    if (!bypassActive)
        return;

    g.fillAll(juce::Colours::black.withAlpha((juce::uint8)0x99));
    g.setColour(juce::Colours::white);
    g.setFont(juce::Font(120.0f * currentScale(), juce::Font::bold));
    g.drawText("BYPASSED", getLocalBounds().toFloat(), juce::Justification::centred, true);
}

void QuarvelAudioProcessorEditor::mouseDown(const juce::MouseEvent&)
{
    // Only presses on the editor's own surface land here; a press on a child does not leave
    // bypass.
    if (bypassActive)
        leaveBypass();
}

// The only key the editor itself uses: Tab while it holds the focus, into its controls. Every other
// key goes on to the host.
bool QuarvelAudioProcessorEditor::keyPressed(const juce::KeyPress& key)
{
    return moveFocusIntoContainer(*this, key);
}

std::unique_ptr<juce::AccessibilityHandler> QuarvelAudioProcessorEditor::createAccessibilityHandler()
{
    // Screen readers see the editor as a group holding the controls.
    return std::make_unique<juce::AccessibilityHandler>(*this, juce::AccessibilityRole::group);
}

void QuarvelAudioProcessorEditor::visibilityChanged()
{
    // The status line greets the user as soon as the window shows, not only after the first hover.
    if (isVisible())
        updateTooltip({});
}

void QuarvelAudioProcessorEditor::timerCallback()
{
    // Parameters first, then bypass, then meters, and last the focus check.
    followParameters();
    mirrorBypass();
    feedMeters();
    takeFocusFromItsWindow();
}

// The window around the editor (a host's, the standalone app's) may hold the keyboard focus itself,
// or nothing may: keys then reach none of the controls. Once that window has the system's focus, the
// editor takes it, so that Tab works from the start. It never takes the focus from another control or
// from another window.
void QuarvelAudioProcessorEditor::takeFocusFromItsWindow()
{
    auto* window = getTopLevelComponent();
    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    // Leaves the focus alone when the editor already has it, when any component other than its own
    // window has it, or when the editor is not on screen.
    if (focused == this || (focused != nullptr && focused != window) || !isShowing())
        return;
    // Takes the focus only once the window's peer holds the system's focus.
    if (auto* peer = getPeer(); peer != nullptr && peer->isFocused())
        grabKeyboardFocus();
}

void QuarvelAudioProcessorEditor::writeParameter(juce::RangedAudioParameter& parameter, float realValue)
{
    // Converts real units to the parameter's 0..1 range before notifying the host.
    parameter.setValueNotifyingHost(parameter.convertTo0to1(realValue));
}

void QuarvelAudioProcessorEditor::writeParameterAsGesture(juce::RangedAudioParameter& parameter,
                                                          float realValue)
{
    // Begin and end around a single write, so the host records a click as one gesture.
    parameter.beginChangeGesture();
    writeParameter(parameter, realValue);
    parameter.endChangeGesture();
}

void QuarvelAudioProcessorEditor::toggleBypass()
{
    // The new state is the inverse of the parameter's current value, not of the lamp.
    const auto bypassed = !audioProcessor.bypassParam->get();
    writeParameterAsGesture(*audioProcessor.bypassParam, bypassed ? 1.0f : 0.0f);
    // Set here too, so the next mirrorBypass finds nothing to change and does not repaint again.
    bypassActive = bypassed;
    powerSwitch->setToggleState(!bypassed, juce::dontSendNotification);
    repaint();
}

void QuarvelAudioProcessorEditor::leaveBypass()
{
    // Always writes "not bypassed", whatever the lamp shows.
    writeParameterAsGesture(*audioProcessor.bypassParam, 0.0f);
    bypassActive = false;
    powerSwitch->setToggleState(true, juce::dontSendNotification);
    repaint();
}

void QuarvelAudioProcessorEditor::followParameters()
{
    auto& p = audioProcessor;
    // dontSendNotification keeps these updates from running onValueChange, which would write the
    // same values back to the parameters.
    driveSlider->setValue(p.driveParam->get(), juce::dontSendNotification);
    toneSlider->setValue(p.toneParam->get(), juce::dontSendNotification);
    inputKnob.setValue(p.inputTrimParam->get(), juce::dontSendNotification);
    outputKnob.setValue(p.outputTrimParam->get(), juce::dontSendNotification);

    const auto clean = !p.overdriveSwitchParam->get();
    // Switches are compared first and set only when the parameter differs from what they show.
    if (modelTypeSwitch->getToggleState() != clean)
        modelTypeSwitch->setToggleState(clean, juce::dontSendNotification);
    const auto zener = p.zenerSwitchParam->get();
    if (zModeSwitch->getToggleState() != zener)
        zModeSwitch->setToggleState(zener, juce::dontSendNotification);

    mixKnob.setValue(p.mixParam->get(), juce::dontSendNotification);
    highpassKnob.setValue(p.highpassFreqParam->get(), juce::dontSendNotification);
    lowpassKnob.setValue(p.lowpassFreqParam->get(), juce::dontSendNotification);

    autoGainButton.setToggleState(p.autoGainParam->get(), juce::dontSendNotification);
}

void QuarvelAudioProcessorEditor::mirrorBypass()
{
    const auto bypassed = audioProcessor.bypassParam->get();
    // Catches bypass changes made elsewhere, such as host automation, and redraws only when the
    // flag changed.
    if (bypassed == bypassActive)
        return;

    bypassActive = bypassed;
    powerSwitch->setToggleState(!bypassed, juce::dontSendNotification);
    repaint();
}

void QuarvelAudioProcessorEditor::updateABButtonStyles()
{
    // The active slot's button gets the lighter body and white text; the other falls back to the
    // standard body with grey text.
    const bool activeIsA = audioProcessor.abCompare.activeIsA;
    auto& active = activeIsA ? aButton : bButton;
    auto& inactive = activeIsA ? bButton : aButton;

    active.setColour(juce::TextButton::buttonColourId, juce::Colour(0xff4a4a4a));
    active.setColour(juce::TextButton::buttonOnColourId, juce::Colour(0xff5a5a5a));
    active.setColour(juce::TextButton::textColourOffId, juce::Colours::white);
    active.setColour(juce::TextButton::textColourOnId, juce::Colours::white);

    inactive.setColour(juce::TextButton::buttonColourId, buttonBody);
    inactive.setColour(juce::TextButton::buttonOnColourId, buttonBodyOn);
    inactive.setColour(juce::TextButton::textColourOffId, juce::Colour(0xff666666));
    inactive.setColour(juce::TextButton::textColourOnId, juce::Colour(0xff777777));

    active.repaint();
    inactive.repaint();
}

juce::String QuarvelAudioProcessorEditor::readoutText(ReadoutFormat format, double value)
{
    switch (format)
    {
    case ReadoutFormat::percent:
        // Truncated: 99.9 shows as "99".
        return juce::String((int)value);
    case ReadoutFormat::frequency:
    {
        const auto hz = (float)value;
        // Kilohertz are truncated: 12500 shows "12k", 1000 shows "1k", 999 shows "999".
        return hz >= 1000.0f ? juce::String((int)(hz / 1000.0f)) + "k" : juce::String((int)hz);
    }
    case ReadoutFormat::decibels:
        // Non-negative values get a plus sign: 2.0 shows "+2.0", -1.5 shows "-1.5".
        return (value >= 0.0 ? "+" : "") + juce::String(value, 1);
    }
    // A format that matches none of the cases shows nothing.
    return {};
}

void QuarvelAudioProcessorEditor::paintKnobReadouts(juce::Graphics& g, float scale)
{
    g.setColour(juce::Colours::white);
    // The font is not scaled with the window.
    g.setFont(juce::Font(17.0f, juce::Font::bold));

    const auto controls = rotaryControls();
    for (size_t i = 0; i < controls.size(); ++i)
    {
        const auto& knob = controls[i].knob;
        // A readout shows only while its knob is dragged or the pointer is over it or one of its
        // children.
        if (!knobDragging[i] && !knob.isMouseOver(true))
            continue;

        // Knob bounds are in base units; multiplied by the scale they give the knob's place on
        // screen.
        const auto onScreen = knob.getBounds().toFloat() * scale;
        g.drawText(readoutText(controls[i].readout, knob.getValue()), onScreen, juce::Justification::centred,
                   true);
    }
}

// The footer's help line: the help text of the control under the pointer, otherwise a one-line
// summary of the processing rate; the "INFO" button switches it (and the knobs' value bubbles).

juce::String QuarvelAudioProcessorEditor::statusLineText(double sampleRate, int oversamplingActive)
{
    // Rates between the standard ones show as the standard rate below them.
    const auto rateName = [](double sampleRateToName)
    {
        // Checked from the highest rate down, so the first rate met wins: 50000 shows "48k", and
        // anything below 48000 shows "44.1k".
        const std::pair<double, const char*> rateNames[] = {
            {192000.0, "192k"}, {176400.0, "176.4k"}, {96000.0, "96k"}, {88200.0, "88.2k"}, {48000.0, "48k"}};
        for (const auto& [rate, name] : rateNames)
            if (sampleRateToName >= rate)
                return juce::String(name);
        return juce::String("44.1k");
    };

    // The models run at the host rate times 2^oversamplingActive: 2x up, direct or 2x down.
    const auto factor = oversamplingActive >= 1
                            ? "Oversampling : ON"
                            : (oversamplingActive < 0 ? "Downsampling : 2x" : "Oversampling : OFF");
    // ldexp multiplies by 2 to the given power: 48000 with 1 shows models at "96k", 96000 with -1
    // shows "48k".
    return "SR: " + rateName(sampleRate) +
           " | Models : " + rateName(std::ldexp(sampleRate, oversamplingActive)) + " | " + factor;
}

void QuarvelAudioProcessorEditor::updateTooltip(const juce::String& text)
{
    // While hidden or switched off the text is dropped, not kept for later.
    if (!isVisible() || !tooltipsEnabled)
        return;

    statusLabel.setText(
        text.isNotEmpty() ? text
                          : statusLineText(audioProcessor.getSampleRate(), audioProcessor.oversamplingActive),
        juce::dontSendNotification);
}

void QuarvelAudioProcessorEditor::toggleTooltips()
{
    // Reads the state the click has already flipped.
    tooltipsEnabled = infoButton.getToggleState();

    if (auto* s = settings())
    {
        s->setValue("tooltipsEnabled", tooltipsEnabled);
        // Written at once instead of after the file's usual delay.
        s->saveIfNeeded();
    }

    if (!tooltipsEnabled)
        statusLabel.setText({}, juce::dontSendNotification);

    driveSlider->showValuePopup = tooltipsEnabled;
    toneSlider->showValuePopup = tooltipsEnabled;
}

// The two output meters: the processor's smoothed output level, scaled by 3 for the display, with a
// peak marker that holds for 60 ticks (about 2 s) and then falls by 5 % per tick (about 0.45 dB).

void QuarvelAudioProcessorEditor::feedMeters()
{
    // A negative or not-a-number level shows as silence.
    const auto measured = audioProcessor.meterLevel.load(std::memory_order_relaxed) * displayGain;
    // Clamped to the bar: a smoothed level of 0.1 shows 0.3, and 0.5 (1.5 after the gain) shows as
    // 1.
    const auto v = measured > 0.0f ? juce::jmin(measured, 1.0f) : 0.0f;

    for (auto* meter : {&leftMeter, &rightMeter})
    {
        meter->level = v;
        // A new high resets the hold; once the hold has run out, each tick takes 5 %: a peak of
        // 1.0 becomes 0.95, then 0.9025.
        if (v > meter->peak)
        {
            meter->peak = v;
            meter->holdFrames = peakHoldTicks;
        }
        else if (meter->holdFrames <= 0)
        {
            meter->peak *= peakFallFactor;
        }
        else
        {
            --meter->holdFrames;
        }
        meter->repaint();
    }

    // Both meters hold the same values, so the readouts come from the left one.
    const auto readouts = "RMS: " + VerticalLEDMeter::decibelsText(leftMeter.level) +
                          "\nPK: " + VerticalLEDMeter::decibelsText(leftMeter.peak);
    // The readout area is repainted only when its text changes, not on every tick.
    if (readouts != shownMeterReadouts)
    {
        shownMeterReadouts = readouts;
        repaint(meterReadoutArea(currentScale()));
    }
}

juce::Rectangle<int> QuarvelAudioProcessorEditor::meterReadoutArea(float scale) const
{
    // Rounded outward so the repainted area covers the fractional edges of the scaled box.
    return (meterReadoutBounds.toFloat() * scale).getSmallestIntegerContainer();
}

void QuarvelAudioProcessorEditor::paintMeterReadouts(juce::Graphics& g, float scale)
{
    // Empty until the first timer tick has filled it.
    if (shownMeterReadouts.isEmpty())
        return;

    const auto area = meterReadoutBounds.toFloat() * scale;
    const auto lines = juce::StringArray::fromLines(shownMeterReadouts);
    g.setColour(juce::Colours::white.withAlpha((juce::uint8)0xb2));
    g.setFont(juce::Font(meterReadoutFontHeight * scale));
    // RMS in the top half of the box, peak in the bottom half.
    g.drawText(lines[0], area.withHeight(area.getHeight() * 0.5f), juce::Justification::centred, true);
    g.drawText(lines[1], area.withTrimmedTop(area.getHeight() * 0.5f), juce::Justification::centred, true);
}

juce::String QuarvelAudioProcessorEditor::processorArchitecture()
{
    // Names the kernel set that the drive engine's first left model currently uses.
    const auto kernels = [](vor38::SimdPath path) -> const char*
    {
        switch (path)
        {
        case vor38::SimdPath::baseline:
            return "SSE2";
        case vor38::SimdPath::avx2:
            return "AVX2 + FMA";
        case vor38::SimdPath::avx512:
            return "AVX-512";
        case vor38::SimdPath::neon:
            return "NEON";
        case vor38::SimdPath::plain:
            return "portable";
        }
        return "portable";
    }(audioProcessor.driveEngine.getLeftModel(0).getSimdPath());
#if JUCE_INTEL && JUCE_64BIT
    return juce::String("x86-64, ") + kernels + " kernels";
#elif JUCE_ARM && JUCE_64BIT
    return juce::String("arm64, ") + kernels + " kernels";
#else
    // On other builds the CPU vendor stands in for the architecture name.
    return juce::SystemStats::getCpuVendor() + ", " + kernels + " kernels";
#endif
}

void QuarvelAudioProcessorEditor::openAboutDialog()
{
    // Created once and then reused; closing only hides it.
    if (aboutDialog == nullptr)
    {
        aboutDialog = std::make_unique<AboutDialog>();
        aboutDialog->processorName = processorArchitecture();
        // The SafePointer turns null if the editor is deleted, so a late close does nothing.
        aboutDialog->onDialogClosed =
            [editor = juce::Component::SafePointer<QuarvelAudioProcessorEditor>(this)]
        {
            if (editor == nullptr)
                return;
            if (editor->dimmingOverlay != nullptr)
                editor->dimmingOverlay->setVisible(false);
            editor->aboutFocusReturn.giveBack();
        };
    }

    // Remembers the focused control before the panel takes the focus; the close callback hands it
    // back.
    aboutFocusReturn.remember();

    // The overlay and the panel go on the top-level window, so they cover the whole window, not
    // only the editor.
    auto* target = getTopLevelComponent();

    if (dimmingOverlay == nullptr)
    {
        dimmingOverlay = std::make_unique<DimmedOverlay>();
        dimmingOverlay->colour = juce::Colours::black.withAlpha((juce::uint8)0x80);
        dimmingOverlay->setAlwaysOnTop(true);
    }
    target->addAndMakeVisible(*dimmingOverlay);
    // The overlay covers the whole window each time it opens, so it follows any resize made while
    // it was closed.
    dimmingOverlay->setBounds(0, 0, target->getWidth(), target->getHeight());
    dimmingOverlay->setVisible(true);

    target->addAndMakeVisible(*aboutDialog);
    // Centred: in a 600 x 700 window the panel's top left corner is at (75, 210).
    aboutDialog->setBounds((target->getWidth() - AboutDialog::width) / 2,
                           (target->getHeight() - AboutDialog::height) / 2, AboutDialog::width,
                           AboutDialog::height);
    aboutDialog->setVisible(true);
    aboutDialog->toFront(true);
    // The panel takes the keyboard focus, so Escape and Return reach it at once.
    aboutDialog->grabKeyboardFocus();
}

// The processor creates its editor, but only the editor knows its own type: defining this here keeps
// the processor's code free of the editor.
juce::AudioProcessorEditor* QuarvelAudioProcessor::createEditor()
{
    // The caller takes ownership of the new editor.
    return new QuarvelAudioProcessorEditor(*this);
}
