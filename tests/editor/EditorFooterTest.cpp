// The footer: help texts under the pointer, the status line, and the help switch that persists.
#include "EditorFixture.h"

namespace
{
using EditorFooter = EditorFixture;

// Reads the footer from the label with ID statusLabel; child throws when no such label exists, so
// a missing label fails the test with a message instead of a null dereference.
juce::String footerText(EditorFixture& f)
{
    return f.child<juce::Label>("statusLabel").getText();
}

TEST_F(EditorFooter, StatusLineNamesTheRatesAndTheConversion)
{
    // Each case pairs a prepared sample rate with the status line it should give. Rates off the
    // usual grid are expected to show a nearby one: 50000 shows as 48k, 22050 as 44.1k, 384000 as
    // 192k.
    const std::tuple<double, const char*> cases[] = {
        {48000.0, "SR: 48k | Models : 96k | Oversampling : ON"},
        {96000.0, "SR: 96k | Models : 96k | Oversampling : OFF"},
        {50000.0, "SR: 48k | Models : 96k | Oversampling : ON"},
        {22050.0, "SR: 44.1k | Models : 44.1k | Oversampling : ON"},
        {44100.0, "SR: 44.1k | Models : 88.2k | Oversampling : ON"},
        {384000.0, "SR: 192k | Models : 192k | Downsampling : 2x"},
        {88200.0, "SR: 88.2k | Models : 88.2k | Oversampling : OFF"},
        {176400.0, "SR: 176.4k | Models : 88.2k | Downsampling : 2x"},
        {192000.0, "SR: 192k | Models : 96k | Downsampling : 2x"},
    };
    for (const auto& [rate, text] : cases)
    {
        SCOPED_TRACE(rate);
        prepare(rate);
        // Off the desktop, since no pointer events are sent here; each rate gets a new editor,
        // which close then discards before the next case.
        auto& e = open(false);
        // An empty help text is expected to put the status line back in the footer.
        e.updateTooltip({});
        EXPECT_EQ(footerText(*this), text);
        close();
    }
}

TEST_F(EditorFooter, HoverShowsTheHelpTextAndLeavingShowsTheStatusLine)
{
    prepare(48000.0);
    open();

    const std::pair<const char*, const char*> controls[] = {
        {"driveSlider", "DRIVE: Controls saturation intensity"},
        {"toneSlider", "TONE: Tilt EQ (-10=Warm, 0=Flat, +10=Bright)"},
        {"modelTypeSwitch", "MODEL TYPE: UP=CLEAN / DOWN=OVD"},
        {"zModeSwitch", "Z-MODE: UP=OFF / DOWN=ON"},
        {"powerSwitch", "POWER: Toggle plugin bypass"},
        {"mixKnob", "MIX: Dry/wet blend"},
        {"highpassKnob", "HPF: High-pass filter"},
        {"lowpassKnob", "LPF: Low-pass filter"},
        {"inputKnob", "INPUT: Adjusts input level"},
        {"outputKnob", "OUTPUT: Adjusts output level"},
        {"autoGainButton", "AUTO GAIN: Level compensation"},
        {"aboutButton", "Click for About and Plugin Info"},
        {"prevButton", "PREV: Load previous preset"},
        {"nextButton", "NEXT: Load next preset"},
        {"saveButton", "SAVE: Save current settings as preset"},
        {"deleteButton", "DELETE: Delete current preset"},
        {"aButton", "A/B COMPARE: Switch to state A"},
        {"bButton", "A/B COMPARE: Switch to state B"},
    };
    // A spot on the left panel with no control, so moving there leaves whatever control the
    // pointer was over.
    const juce::Point<float> emptySpot(5.0f, 150.0f);
    for (const auto& [id, help] : controls)
    {
        SCOPED_TRACE(id);
        // The move goes through the window's peer, so the control gets a real enter event, as it
        // would under a user's pointer.
        moveTo(centreOf(id));
        EXPECT_EQ(footerText(*this), help);
        moveTo(emptySpot);
        EXPECT_EQ(footerText(*this), "SR: 48k | Models : 96k | Oversampling : ON");
    }
}

TEST_F(EditorFooter, ControlsWithoutHelpLeaveTheFooterAlone)
{
    open();
    for (const auto* id : {"leftMeter", "infoButton", "bypassButton"})
    {
        SCOPED_TRACE(id);
        // Text written by hand first, so the check can tell whether the hover wrote anything.
        child<juce::Label>("statusLabel").setText("unchanged", juce::dontSendNotification);
        moveTo(centreOf(id));
        EXPECT_EQ(footerText(*this), "unchanged");
        // Back to the empty spot before the next control, so that control also gets a fresh enter.
        moveTo({5.0f, 150.0f});
    }
}

TEST_F(EditorFooter, ShowsTheStatusLineWhenTheWindowOpens)
{
    prepare(96000.0);
    open(false);
    // No hover and no updateTooltip call: the status line must already be there once the editor
    // opens.
    EXPECT_EQ(footerText(*this), "SR: 96k | Models : 96k | Oversampling : OFF");
}

TEST_F(EditorFooter, HelpOffClearsTheFooterSilencesItAndPersists)
{
    open();
    // Help starts on, so one click turns it off.
    click(centreOf("infoButton"));
    EXPECT_FALSE(child<juce::Button>("infoButton").getToggleState());
    EXPECT_EQ(footerText(*this), "");
    // Read from the settings file itself while the editor is still open.
    EXPECT_EQ(storedSetting("tooltipsEnabled"), "0") << "saved at once";

    moveTo(centreOf("driveSlider"));
    EXPECT_EQ(footerText(*this), "");

    // No value bubble on the drive knob while help is off.
    const auto knob = centreOf("driveSlider");
    // Held down without a release, which is when a value bubble would show.
    press(knob);
    EXPECT_EQ(findOnTopLevel<juce::BubbleComponent>(), nullptr);
    release(knob);

    close();
    // The new editor must read help-off back from the settings file, which SetUp clears only
    // between tests.
    open();
    EXPECT_FALSE(child<juce::Button>("infoButton").getToggleState());
    moveTo(centreOf("mixKnob"));
    EXPECT_EQ(footerText(*this), "");

    // A second click turns help back on.
    click(centreOf("infoButton"));
    moveTo(centreOf("toneSlider"));
    EXPECT_EQ(footerText(*this), "TONE: Tilt EQ (-10=Warm, 0=Flat, +10=Bright)");
    press(centreOf("toneSlider"));
    EXPECT_NE(findOnTopLevel<juce::BubbleComponent>(), nullptr) << "help on shows the bubble again";
    release(centreOf("toneSlider"));
    // The bubble leaves the window 150 ms after the release.
    EXPECT_TRUE(pumpMessagesUntil([this] { return findOnTopLevel<juce::BubbleComponent>() == nullptr; }));
}
} // namespace
